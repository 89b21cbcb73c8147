#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace tavlora {

// A small INI file in plain UTF-8: sections in brackets, key=value lines, keys
// written literally (Turkish letters included). A missing file, section or key
// reads as the empty text; writing creates what is missing and keeps the order
// and every other line of the file.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& Path() const { return path_; }
    QString ReadString(const QString& section, const QString& key) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Writes the file; false when it cannot be written.
    bool Save() const;

private:
    struct Line {
        QString section;  // section this line belongs to
        QString key;      // empty for headers, comments and blank lines
        QString text;     // the line as written
    };
    QString path_;
    QList<Line> lines_;
};

}  // namespace tavlora
