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

// Tests replace the connected-state probe; an empty function restores the real one.
void SetInternetProbe(std::function<bool()> probe);

}  // namespace tavlora
