/*
 * Reads an INI file into a list of lines, each keeping its original text together with the section
 * it falls in and, for key lines, its key. Reads and writes work on this list only. Nothing
 * reaches the disk until Save writes every line back in order.
 */
#include "data/inifile.h"

#include <QFile>
#include <QSaveFile>

namespace tavlora {

namespace {
bool IsHeader(const QString& t) {
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}
}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = f.readAll();
    // A leading UTF-8 byte order mark is dropped and never written back; a CR ending a line is
    // also dropped, so Save writes LF endings.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QString section;
    for (QString raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        const QString t = raw.trimmed();
        Line line{section, QString(), raw};
        if (IsHeader(t)) {
            section = t.mid(1, t.size() - 2).trimmed();
            line.section = section;
        } else if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) &&
                   t.contains(QLatin1Char('='))) {
            // The key is what precedes the first '=', trimmed: "Host = db1" gives key Host and
            // reads back as db1; lines starting with ; get no key.
            line.key = t.left(t.indexOf(QLatin1Char('='))).trimmed();
        }
        lines_.append(line);
    }
    while (!lines_.isEmpty() && lines_.last().text.trimmed().isEmpty()) lines_.removeLast();
}

QString IniFile::ReadString(const QString& section, const QString& key) const {
    // The first matching line wins, with section and key compared without case; lines before any
    // header belong to the empty section.
    for (const Line& l : lines_)
        if (!l.key.isEmpty() && l.section.compare(section, Qt::CaseInsensitive) == 0 &&
            l.key.compare(key, Qt::CaseInsensitive) == 0)
            return l.text.mid(l.text.indexOf(QLatin1Char('=')) + 1).trimmed();
    return QString();
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString text = key + QLatin1Char('=') + value;
    int lastOfSection = -1;
    for (int i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        if (l.section.compare(section, Qt::CaseInsensitive) != 0) continue;
        lastOfSection = i;
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.text = text;
            return;
        }
    }
    if (lastOfSection < 0) {
        // A new section is set off by a blank line tagged with the previous section, so that line
        // stays part of the previous section.
        if (!lines_.isEmpty()) lines_.append({lines_.last().section, QString(), QString()});
        lines_.append({section, QString(), QLatin1Char('[') + section + QLatin1Char(']')});
        lines_.append({section, key, text});
        return;
    }
    // Keep blank lines that close the section after the new key.
    int at = lastOfSection;
    while (at > 0 && lines_[at].key.isEmpty() && lines_[at].text.trimmed().isEmpty()) --at;
    // Example: header at 0, x=1 at 1 and a blank at 2 make lastOfSection 2, at steps back to 1,
    // and the new key goes in at 2, ahead of the blank.
    lines_.insert(at + 1, {section, key, text});
}

bool IniFile::Save() const {
    // QSaveFile writes to a temporary file that only commit puts in place, so a failed save leaves
    // the old file as it was.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QString out;
    for (const Line& l : lines_) out += l.text + QLatin1Char('\n');
    f.write(out.toUtf8());
    return f.commit();
}

}  // namespace tavlora
