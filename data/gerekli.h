#pragma once

#include <QString>
#include <functional>

namespace tavlora {

// The computer's name as the system reports it.
QString MakineAdi();

// The IPv4 address the computer's own name resolves to, dotted; "7.0.0.1"
// when the name does not resolve.
QString MakineIpAdresi();

// Whether the system reports a connection beyond this machine.
bool InternetVarMi();

// The stored form of a password: MD5 of its UTF-8 bytes as 32 lower-case hex digits.
QString SifreOzeti(const QString& sifre);

// A mail address in lower case as a Turkish user means it: İ and I both stand
// for i (Caps Lock on a Turkish keyboard types İ for i), and the combining dot
// a Unicode lower-casing leaves after such an i is dropped.
QString MailKucukHarf(const QString& text);

// Tests replace the connected-state probe; an empty function restores the real one.
void SetInternetProbe(std::function<bool()> probe);

}  // namespace tavlora
