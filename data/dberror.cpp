#include "data/dberror.h"

#include "data/query.h"

namespace tavlora {

DbFailure ClassifyDbError(int nativeCode, const QString& serverText) {
    switch (nativeCode) {
        case 1406:  // data too long
        case 1264:  // out of range
            return DbFailure::DataTooLong;
        case 1205:
            return DbFailure::LockWait;
        case 1213:
            return DbFailure::Deadlock;
        case 3:     // error writing a file
        case 28:    // no space left on device
        case 1021:  // disk full
        case 1114:  // table is full
        case 1041:  // out of memory
            return DbFailure::StorageFull;
        case 1053:  // server shutdown in progress
        case 1152:  // aborted connection
        case 1158:  // network read/write errors
        case 1159:
        case 1160:
        case 1161:
        case 1927:  // connection killed
        case 2002:  // cannot connect (socket)
        case 2003:  // cannot connect (TCP)
        case 2005:  // unknown host
        case 2006:  // server has gone away
        case 2013:  // lost connection during a statement
        case 2048:  // invalid connection handle
        case 2055:  // lost connection at reading
        case 4031:  // disconnected by the server for inactivity
            return DbFailure::ConnectionLost;
        case 1062:
        case 1586:  // duplicate entry in a unique key (long form)
            return DbFailure::DuplicateKey;
        case 1044:  // database access denied
        case 1045:  // wrong user or password
        case 1142:  // table command denied
        case 1143:  // column command denied
        case 1227:  // missing privilege
        case 1370:  // routine command denied
            return DbFailure::AccessDenied;
        case 1030:  // "Got error 28 from storage engine": no space left
            return serverText.contains(QStringLiteral("error 28 ")) ? DbFailure::StorageFull
                                                                    : DbFailure::General;
        default:
            return DbFailure::General;
    }
}

QString DbFailureSummary(const DbError& error) {
    switch (ClassifyDbError(error.nativeCode(), error.message())) {
        case DbFailure::DataTooLong:
            return QStringLiteral(
                "Girilen bir bilgi alanına sığmayacak kadar uzun; kayıt yapılmadı. Bilgiyi "
                "kısaltıp tekrar deneyiniz.");
        case DbFailure::LockWait:
            return QStringLiteral(
                "Aynı hesapta başka bir kullanıcı kayıt yapıyor; lütfen biraz sonra tekrar "
                "deneyiniz.");
        case DbFailure::Deadlock:
            return QStringLiteral(
                "Kayıt, aynı anda yapılan başka bir kayıtla çakıştı ve yapılmadı. Lütfen tekrar "
                "deneyiniz.");
        case DbFailure::StorageFull:
            return QStringLiteral(
                "Sunucunun diski ya da tablosu dolu; işlem yapılamadı. Sistem yöneticinize haber "
                "veriniz.");
        case DbFailure::ConnectionLost:
            if (error.unfinishedWrite()) return kUnfinishedWriteText;
            return QStringLiteral(
                "Sunucuya ulaşılamıyor; işlem yapılamadı. Ağ bağlantınızı kontrol edip biraz "
                "sonra tekrar deneyiniz.");
        case DbFailure::DuplicateKey:
            return QStringLiteral(
                "Aynı bilgilerle kayıtlı başka bir kayıt var; kayıt yapılmadı. Listeyi yenileyip "
                "kontrol ediniz.");
        case DbFailure::AccessDenied:
            return QStringLiteral(
                "Veritabanı kullanıcısının bu işlem için yetkisi yok. Sistem yöneticinize haber "
                "veriniz.");
        case DbFailure::General:
            break;
    }
    return QStringLiteral(
        "Veritabanı işlemi tamamlanamadı. Tekrar deneyiniz; sorun sürerse ayrıntıları sistem "
        "yöneticinize iletiniz.");
}

}  // namespace tavlora
