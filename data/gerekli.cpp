/*
 * Reports facts about the machine: its host name, the IPv4 address that name resolves to and
 * whether any interface looks connected beyond it. It also lower-cases mail addresses the Turkish
 * way and hex-encodes an MD5 digest of a password. The connection check goes through a replaceable
 * probe, so its answer can be fixed from outside.
 */
#include "data/gerekli.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QNetworkInterface>
#include <QSysInfo>

namespace tavlora {

namespace {
std::function<bool()>& InternetProbe() {
    static std::function<bool()> probe;
    return probe;
}

// Takes the address in host byte order, most significant byte first: 0xC0A80105 gives 192.168.1.5.
QString IpText(quint32 hostOrder) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg((hostOrder >> 24) & 0xff)
        .arg((hostOrder >> 16) & 0xff)
        .arg((hostOrder >> 8) & 0xff)
        .arg(hostOrder & 0xff);
}

// An interface that is up, not loopback and has a routable address.
bool SystemReportsConnection() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress a = entry.ip();
            // The first address on an up, running, non-loopback interface that is neither loopback
            // nor link-local decides true.
            if (a.isLoopback() || a.isLinkLocal()) continue;
            return true;
        }
    }
    return false;
}
}  // namespace

QString MakineAdi() {
    // One byte beyond the length passed stays zero, so a truncated name is still terminated.
    char name[257] = {};
    if (gethostname(name, sizeof(name) - 1) != 0) return QSysInfo::machineHostName();
    return QString::fromLocal8Bit(name);
}

QString MakineIpAdresi() {
    char name[256] = {};
    quint32 address = 0x07000001;  // deliberately not the loopback address
    if (gethostname(name, sizeof(name) - 1) == 0) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* result = nullptr;
        // Only the first IPv4 result is used; ntohl turns it into the host order IpText expects.
        if (getaddrinfo(name, nullptr, &hints, &result) == 0 && result) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
            address = ntohl(in->sin_addr.s_addr);
            freeaddrinfo(result);
        }
    }
    return IpText(address);
}

bool InternetVarMi() {
    if (InternetProbe()) return InternetProbe()();
    return SystemReportsConnection();
}

QString MailKucukHarf(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Example: "ALİ" and "ALI" both give "ali", and an i followed by U+0307 loses the dot.
        if (c == u'\u0307' && out.endsWith(u'i')) continue;  // combining dot above
        out += (c == u'\u0130' || c == u'I') ? QChar(u'i') : c.toLower();
    }
    return out;
}

QString SifreOzeti(const QString& sifre) {
    return QString::fromLatin1(
        QCryptographicHash::hash(sifre.toUtf8(), QCryptographicHash::Md5).toHex());
}

void SetInternetProbe(std::function<bool()> probe) {
    InternetProbe() = std::move(probe);
}

}  // namespace tavlora
