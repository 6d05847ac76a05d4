#pragma once
// The "Gönder" and "Kapat" row both request windows end with.

class QHBoxLayout;
class QPushButton;
class QWidget;

struct SendButtons {
    QPushButton *gonder;
    QPushButton *kapat;
    QHBoxLayout *row;
};

// The buttons at the right; `leading` (or a stretch) fills the left.
SendButtons makeSendButtons(QWidget *leading = nullptr);
