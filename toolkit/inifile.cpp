/*
 * Holds an INI file as an ordered list of sections, each an ordered list of key/value pairs, so
 * save writes them back in the order they were read or added. Section and key names compare
 * case-insensitively; load replaces the contents and setValue updates in place or appends.
 */
#include "inifile.h"

#include <QFile>
#include <QSaveFile>

bool IniFile::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Cleared only after the open succeeds, so a file that cannot be opened leaves earlier
    // contents as they were.
    m_sections.clear();
    Section *current = nullptr;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString raw : lines) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        // A header repeated in any letter case continues the earlier section instead of adding a
        // second one; "[ baglanti ]" names "baglanti".
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = find(name);
            if (!current) {
                m_sections.append(Section{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        // The value is kept as written, blanks included: it may be a password.
        const qsizetype eq = raw.indexOf(u'=');
        // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". Lines without
        // '=', with an empty key, or before any header are dropped. A repeated key is stored twice
        // and value returns the first.
        if (eq < 0 || raw.left(eq).trimmed().isEmpty() || !current)
            continue;
        current->entries.append({raw.left(eq).trimmed(), raw.mid(eq + 1)});
    }
    return true;
}

bool IniFile::save(const QString &path, bool privateFile) const
{
    QByteArray text;
    for (const Section &s : m_sections) {
        // Comments and blank lines read by load are not written back; every line ends with a bare
        // newline.
        text += '[' + s.name.toUtf8() + "]\n";
        for (const auto &e : s.entries)
            text += e.first.toUtf8() + '=' + e.second.toUtf8() + '\n';
    }
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // keeps the old file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (privateFile)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(text);
    return f.commit();
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    if (const Section *s = find(section))
        for (const auto &e : s->entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                return e.second;
    return fallback;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = find(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    for (auto &e : s->entries) {
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            e.second = value;
            return;
        }
    }
    // A new key keeps the caller's spelling; a matched key keeps the stored spelling and only its
    // value changes.
    s->entries.append({key, value});
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = find(section))
        for (const auto &e : s->entries)
            out << e.first;
    return out;
}

IniFile::Section *IniFile::find(const QString &name)
{
    for (Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::find(const QString &name) const
{
    // The cast is harmless because the non-const find changes nothing.
    return const_cast<IniFile *>(this)->find(name);
}
