/*
 * Builds the main window's SQL statements on a caller-owned Query: each function empties the
 * query, adds its lines and binds parameters, and the caller then opens or executes it. They cover
 * sign-in, the user's account list and choice, the login row written at sign-in and closed at
 * logout, the information tiles and the unread announcement count. Text values are bound as
 * parameters, while numeric ids are written into the SQL text through Num.
 */
#include "app/anaform_sql.h"


namespace tavlora {

namespace {
// Closes and clears so a builder never inherits an earlier statement or binding, and returns the
// same query so the Add calls can chain.
Query& Fresh(Query& q) {
    q.Close();
    q.Clear();
    return q;
}
// Ids go into the SQL text as plain decimal digits; being numbers, they carry no quote characters.
QString Num(qint64 v) {
    return QString::number(v);
}
}  // namespace

// Mail and digest are both matched by the server, so a wrong password gives no row at all.
// TANIMLI_AP_VARMI counts the user's active links, and 0 means the user has no account to open.
void KimlikSorgusu(Query& q, const QString& mail, const QString& sifreOzeti) {
    Fresh(q)
        .Add(QStringLiteral("SELECT "))
        .Add(QStringLiteral("  K.T_USERID, "))
        .Add(QStringLiteral("  K.T_ADISOYADI, "))
        .Add(QStringLiteral("  K.T_TELNO, "))
        .Add(QStringLiteral("  K.T_MAILADRES, "))
        .Add(QStringLiteral("  K.T_SIFRE, "))
        .Add(QStringLiteral("  K.T_AKTIF, "))
        .Add(QStringLiteral("  K.T_RENK_KULLANILSINMI, "))
        .Add(QStringLiteral("  K.T_RENK_GELIR, "))
        .Add(QStringLiteral("  K.T_RENK_GIDER, "))
        .Add(QStringLiteral("  K.T_RENK_PASIF, "))
        .Add(QStringLiteral("  K.T_UYARI_SURESI, "))
        .Add(QStringLiteral("  K.T_THEME, "))
        .Add(QStringLiteral(" (SELECT COUNT(KP.T_HESAPID) FROM OS_KULLANICI_HESAP KP WHERE "
                            "KP.T_USERID = K.T_USERID AND KP.T_AKTIF = 1) TANIMLI_AP_VARMI "))
        .Add(QStringLiteral(" FROM OS_KULLANICI K  "))
        .Add(QStringLiteral(" WHERE K.T_MAILADRES  =:MAILADRES"))
        .Add(QStringLiteral(" AND K.T_SIFRE =:SIFRE"));
    q.Bind(QStringLiteral("MAILADRES"), mail);
    q.Bind(QStringLiteral("SIFRE"), sifreOzeti);
}

// Only links with T_AKTIF 1 are listed; the id is written as a quoted literal into the text.
void HesapListesiSorgusu(Query& q, qint64 kullaniciId) {
    Fresh(q)
        .Add(QStringLiteral(" SELECT  A.T_HESAP_ADI "))
        .Add(QStringLiteral(" FROM OS_KULLANICI_HESAP K "))
        .Add(QStringLiteral("   LEFT JOIN OS_HESAP A ON A.T_HESAPID = K.T_HESAPID "))
        .Add(QStringLiteral(" WHERE K.T_USERID ='") + Num(kullaniciId) + QStringLiteral("'"))
        .Add(QStringLiteral("   AND K.T_AKTIF  = 1"))
        .Add(QStringLiteral(" ORDER BY A.T_HESAP_ADI ASC "));
}

// The WHERE test on AA.T_HESAP_ADI drops rows with no account, so the LEFT JOINs to KP and AA act
// as inner joins. The title row G is taken from the account's own codes or from those stored under
// T_HESAPID '-7', on screen PERSONELTURU, with the sub-code equal to the link's role T_TUR.
// KUL_GIRISID is the largest login id over all users plus one, and NULL when there is no login row
// yet.
void HesapSorgusu(Query& q, qint64 kullaniciId, const QString& hesapAdi) {
    Fresh(q)
        .Add(QStringLiteral(" SELECT  G.T_KOD UNVAN_KOD,  "))
        .Add(QStringLiteral("         G.T_KODADI UNVAN_ADI, "))
        .Add(QStringLiteral("         KP.T_KARSILAMA, "))
        .Add(QStringLiteral(
            "  (SELECT MAX(KG.T_GIRISID)+1 FROM OS_KULLANICI_GIRIS KG) KUL_GIRISID, "))
        .Add(QStringLiteral("  AA.* "))
        .Add(QStringLiteral("   FROM OS_KULLANICI K  "))
        .Add(QStringLiteral("   LEFT JOIN OS_KULLANICI_HESAP KP ON KP.T_USERID = K.T_USERID "))
        .Add(QStringLiteral("   LEFT JOIN OS_HESAP AA ON AA.T_HESAPID = KP.T_HESAPID "))
        .Add(QStringLiteral("   LEFT JOIN OS_GENELKOD G ON (G.T_HESAPID = AA.T_HESAPID or "
                            "G.T_HESAPID = '-7' )AND G.T_EKRAN ='PERSONELTURU' AND G.T_KODALT = "
                            "KP.T_TUR "))
        .Add(QStringLiteral("   WHERE K.T_USERID ='") + Num(kullaniciId) + QStringLiteral("'"))
        .Add(QStringLiteral("   AND AA.T_HESAP_ADI =:HESAPADI"));
    q.Bind(QStringLiteral("HESAPADI"), hesapAdi);
}

// The same MAX + 1 as in HesapSorgusu, without the account lookup.
void YeniGirisIdSorgusu(Query& q) {
    Fresh(q).Add(
        QStringLiteral(" SELECT MAX(KG.T_GIRISID)+1 KUL_GIRISID FROM OS_KULLANICI_GIRIS KG "));
}

// All six values are bound; girisId is the KUL_GIRISID read earlier.
void GirisKaydiSorgusu(Query& q, qint64 girisId, qint64 kullaniciId, const QString& makineAdi,
                       const QString& makineIp, const QString& versiyon, qint64 hesapId) {
    Fresh(q)
        .Add(QStringLiteral(
            "Insert into OS_KULLANICI_GIRIS "
            "(T_GIRISID,T_USERID,T_MACHINE_NAME,T_MACHINE_IP,T_VERSIYON,T_HESAP_ID)"))
        .Add(QStringLiteral("values(:SIRA,:USERID,:MAKINEADI,:MAKINEIP,:VERSIYON,:HESAPID )"));
    q.Bind(QStringLiteral("SIRA"), girisId);
    q.Bind(QStringLiteral("USERID"), kullaniciId);
    q.Bind(QStringLiteral("MAKINEADI"), makineAdi);
    q.Bind(QStringLiteral("MAKINEIP"), makineIp);
    q.Bind(QStringLiteral("VERSIYON"), versiyon);
    q.Bind(QStringLiteral("HESAPID"), hesapId);
}

// T_CIKIS is written as text, the current date as year.month.day followed by a space and the time
// of day. The row must match all three ids to be updated.
void CikisSorgusu(Query& q, qint64 girisId, qint64 hesapId, qint64 kullaniciId) {
    Fresh(q)
        .Add(QStringLiteral("UPDATE OS_KULLANICI_GIRIS SET T_CIKIS = (SELECT CONCAT( "
                            "DATE_FORMAT(CURDATE(),'%Y.%m.%d') ,' ',CURTIME()) ) "))
        .Add(QStringLiteral(" WHERE T_GIRISID = ") + Num(girisId))
        .Add(QStringLiteral(" AND  T_HESAP_ID = ") + Num(hesapId))
        .Add(QStringLiteral(" AND  T_USERID = ") + Num(kullaniciId));
}

// TOPLAM_SMS sums the licensed SMS counts, giving 0 through NVL when there are none; ATILAN_SMS
// counts the account's log rows; ERISIM_USER counts active user links.
void BilgilerSorgusu(Query& q, qint64 hesapId) {
    Fresh(q)
        .Add(QStringLiteral(" SELECT H.T_HESAPID,H.T_HESAP_ADI,   "))
        .Add(QStringLiteral("  (SELECT NVL(SUM(S.T_ADET_TOPLAM),0) FROM OS_HESAP_LISANS_SMS S "
                            "WHERE S.T_HESAPID = H.T_HESAPID) TOPLAM_SMS,  "))
        .Add(QStringLiteral("  (SELECT COUNT(*) FROM OS_SMS_LOG L WHERE L.T_HESAPID = "
                            "H.T_HESAPID) ATILAN_SMS, "))
        .Add(QStringLiteral("  (SELECT COUNT(*) FROM OS_KULLANICI_HESAP K WHERE K.T_HESAPID = "
                            "H.T_HESAPID AND K.T_AKTIF = 1) ERISIM_USER "))
        .Add(QStringLiteral("   FROM OS_HESAP H "))
        .Add(QStringLiteral(" WHERE H.T_HESAPID ='") + Num(hesapId) + QStringLiteral("'"));
}

// The inner select DOVRA takes announcements for every account (T_HESAPID 0) and those of this
// account. OKUDUMU is 1 when this user has a read row. The outer filter keeps announcements with
// no validity date, valid today or later, valid until a day at or after the account's creation, or
// already read, and only the unread ones are counted. Dates are compared as zero-padded 'Y.m.d'
// strings, which sort like the dates themselves. For example, an unread announcement whose
// validity ended before today and before the account was created is not counted.
void DuyuruSayisiSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId) {
    Fresh(q)
        .Add(QStringLiteral(" SELECT COUNT(*) SAY FROM( SELECT  "))
        .Add(QStringLiteral("  CASE WHEN OKUDUMU = 0 THEN '  .' ELSE '  ,' END __, "))
        .Add(QStringLiteral("       DATE_FORMAT(DOVRA.TARIH,'%d.%m.%Y') TARIH, "))
        .Add(QStringLiteral("       DOVRA.KONU, "))
        .Add(QStringLiteral("       DOVRA.METIN, "))
        .Add(QStringLiteral("       DOVRA.DUYURUID, "))
        .Add(QStringLiteral("       DOVRA.OKUDUMU "))
        .Add(QStringLiteral("   FROM( "))
        .Add(QStringLiteral("  SELECT D.T_DUYURU_ID DUYURUID, "))
        .Add(QStringLiteral("        D.T_KONU KONU, "))
        .Add(QStringLiteral("        D.T_METIN METIN, "))
        .Add(QStringLiteral("        D.T_CREATETAR D_TAR, "))
        .Add(QStringLiteral("        D.T_GECERLILIKTAR DG_TAR, "))
        .Add(QStringLiteral("        A.T_CREATETAR A_TAR, "))
        .Add(QStringLiteral("   CASE WHEN D.T_HESAPID = 0  "))
        .Add(QStringLiteral("         AND D.T_GECERLILIKTAR IS NULL "))
        .Add(QStringLiteral("         AND DATE_FORMAT(D.T_CREATETAR,'%Y.%m.%d') >= "))
        .Add(QStringLiteral("             DATE_FORMAT(A.T_CREATETAR,'%Y.%m.%d')  "))
        .Add(QStringLiteral("        THEN A.T_CREATETAR  "))
        .Add(QStringLiteral("        WHEN D.T_HESAPID = 0  "))
        .Add(QStringLiteral("         AND D.T_GECERLILIKTAR IS NOT NULL "))
        .Add(QStringLiteral("         AND DATE_FORMAT(D.T_GECERLILIKTAR,'%Y.%m.%d') >=  "))
        .Add(QStringLiteral("             DATE_FORMAT(A.T_CREATETAR,'%Y.%m.%d') "))
        .Add(QStringLiteral("        THEN D.T_CREATETAR  "))
        .Add(QStringLiteral("        ELSE A.T_CREATETAR END TARIH, "))
        .Add(QStringLiteral("   CASE WHEN U.T_DUYURU_ID IS NULL THEN 0 ELSE 1 END OKUDUMU "))
        .Add(QStringLiteral("   FROM OS_DUYURU D "))
        .Add(QStringLiteral("   LEFT JOIN OS_HESAP A ON A.T_HESAPID = ") + Num(hesapId))
        .Add(QStringLiteral("   LEFT JOIN OS_DUYURU_USER U ON U.T_DUYURU_ID = D.T_DUYURU_ID AND "
                            "U.T_USERID = ") +
             Num(kullaniciId))
        .Add(QStringLiteral("  WHERE (D.T_HESAPID = 0 OR D.T_HESAPID = ") + Num(hesapId) +
             QStringLiteral(") "))
        .Add(QStringLiteral("   ) DOVRA "))
        .Add(QStringLiteral("   WHERE ((DATE_FORMAT(CURDATE(),'%Y.%m.%d') <=  "))
        .Add(QStringLiteral(
            "          DATE_FORMAT(DOVRA.DG_TAR,'%Y.%m.%d') OR DOVRA.DG_TAR IS NULL  ) "))
        .Add(QStringLiteral("          OR DATE_FORMAT(DOVRA.DG_TAR,'%Y.%m.%d') >= "
                            "DATE_FORMAT(DOVRA.A_TAR,'%Y.%m.%d') "))
        .Add(QStringLiteral("          OR DOVRA.OKUDUMU = 1 ) "))
        .Add(QStringLiteral("  ) DOVRASON WHERE DOVRASON.OKUDUMU = 0  "));
}

}  // namespace tavlora
