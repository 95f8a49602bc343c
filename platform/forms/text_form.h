// Texts between the programs' plain code and Qt: data and messages are 8-bit Latin-1 text, as the
// game's files hold them; paths are the file system's own bytes.
#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace forms {

inline QString ToQt(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
// Characters outside Latin-1 become '?'.
inline std::string FromQt(const QString& text) {
    return text.toLatin1().toStdString();
}
inline QString PathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
inline std::string PathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace forms
