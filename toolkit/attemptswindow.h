#pragma once
// The one-window form of connection failures: "Sunucuya bağlanılıyor… 3 / 11",
// the last error's text and "Vazgeç", which stops the attempts.

#include <QDialog>

class QLabel;
class QPushButton;

class AttemptsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AttemptsWindow(QWidget *parent = nullptr);

    void showAttempt(int attempt, int of, const QString &error);
    bool givenUp() const { return m_givenUp; }

    static QString countText(int attempt, int of); // "Sunucuya bağlanılıyor… 3 / 11"

    QLabel *sayac;
    QLabel *hata;
    QPushButton *vazgec;

private:
    bool m_givenUp = false;
};
