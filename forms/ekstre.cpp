/*
 * Reads a company's account statement for a date range. One query gets its header and opening
 * balance; a second, built by HareketSorgusu, merges invoice and payment movements, and BorcMu
 * makes each row a debit or a credit. EkstreHesapla then computes running balances and totals in
 * integer hundredths, so adding many amounts does not accumulate double rounding. Every query runs
 * on the shared UniSQL, which is closed and cleared before each use and closed at the end.
 * EkstreDosyaAdi builds a file name from the company and the range.
 */
#include "forms/ekstre.h"

#include <QRegularExpression>
#include <cmath>

#include "data/frmdata.h"

namespace tavlora {

namespace {

// Matches the '%d.%m.%Y' pattern that STR_TO_DATE uses in Aralik, so bound dates parse back
// unchanged.
const QString kTarihBicimi = QStringLiteral("dd.MM.yyyy");

qint64 Kurus(double amount) {
    // Rounds to the nearest hundredth, with halves away from zero: 10.505 may give 1050 or 1051
    // depending on its double value, and -0.004 gives 0.
    return std::llround(amount * 100.0);
}

// The range ends of one half of the movement list.
void Aralik(Query& q, const QString& column) {
    // BETWEEN includes both ends of the range.
    q.Add(QStringLiteral("       AND (") + column +
          QStringLiteral(" BETWEEN STR_TO_DATE(:BAS,'%d.%m.%Y')"));
    q.Add(QStringLiteral("       AND STR_TO_DATE(:BIT,'%d.%m.%Y') )"));
}

}  // namespace

void HareketSorgusu(Query& q, qint64 hesapId, const QString& firmaId, const QDate& bas,
                    const QDate& bit, bool eskidenYeniye) {
    const QString hesap = QString::number(hesapId);
    // The outer select gives both union branches one column order, which the ORDER BY relies on.
    q.Add(QStringLiteral(
        " SELECT DOVRA.TARIH,DOVRA.DURUM,DOVRA.FATURA_NO,DOVRA.TUTAR,DOVRA.ODEME_TURU,DOVRA.NOT_,"
        "DOVRA.ISLEM_ID,DOVRA.TUR,DOVRA.FATURA FROM(  "));
    q.Add(QStringLiteral(
        "   SELECT CASE WHEN F.T_TUR = 0 THEN 'Fatura Girişi' WHEN F.T_TUR = 1 THEN 'Fatura "
        "Çıkışı' END DURUM, "));
    q.Add(QStringLiteral(
        "          F.T_FATURANO FATURA_NO, F.T_FATURATAR TARIH,F.T_FATURATUTAR TUTAR,''ODEME_TURU,"
        "F.T_NOT NOT_, "));
    // FATURA 1 marks invoice rows and the payment branch sets 2; BorcMu and HareketRengi read
    // these values.
    q.Add(QStringLiteral("          F.T_FATURAID ISLEM_ID,F.T_TUR TUR, 1 FATURA "));
    q.Add(QStringLiteral("     FROM OS_FATURA F  "));
    q.Add(QStringLiteral("     WHERE F.T_HESAPID = ") + hesap);
    q.Add(QStringLiteral("       AND F.T_FIRMAID = :FIRMAID"));
    q.Add(QStringLiteral("       AND F.T_AKTIF = 1 "));
    Aralik(q, QStringLiteral("F.T_FATURATAR"));
    q.Add(QStringLiteral(" UNION ALL "));
    q.Add(QStringLiteral(
        "    SELECT CASE WHEN O.T_TUR = 0 THEN 'Tedarikçiye Öde' WHEN O.T_TUR = 1 THEN 'Tahsilat "
        "Yap' END DURUM, "));
    // These columns are unnamed and take the first branch's names by position, so their order must
    // match it: the empty invoice number, then date, amount, payment type name, note, id, kind and
    // source.
    q.Add(QStringLiteral(
        "           '',O.T_ODEMETAR,O.T_ODEMETUTAR,G.T_KODADI,O.T_NOT,O.T_ODEMEID,O.T_TUR, 2 "
        "ODEME "));
    q.Add(QStringLiteral("     FROM OS_ODEME O  "));
    // The LEFT JOIN keeps payments with no matching code; their ODEME_TURU is null.
    q.Add(QStringLiteral(
        "     LEFT JOIN OS_GENELKOD G ON G.T_HESAPID ='-7' AND G.T_EKRAN ='ODEMETURU' AND G.T_KOD "
        "= O.T_ODEMETURU "));
    q.Add(QStringLiteral("     WHERE O.T_HESAPID = ") + hesap);
    q.Add(QStringLiteral("       AND O.T_FIRMAID = :FIRMAID"));
    q.Add(QStringLiteral("       AND O.T_AKTIF = 1 "));
    Aralik(q, QStringLiteral("O.T_ODEMETAR"));
    q.Add(QStringLiteral("  ) DOVRA "));
    // ISLEM_ID orders movements that share a date.
    q.Add(eskidenYeniye ? QStringLiteral("   ORDER BY DOVRA.TARIH ASC,ISLEM_ID ASC ")
                        : QStringLiteral("   ORDER BY DOVRA.TARIH DESC,ISLEM_ID DESC "));
    // Each placeholder name appears in both branches and is bound once here.
    q.Bind(QStringLiteral("FIRMAID"), firmaId);
    q.Bind(QStringLiteral("BAS"), bas.toString(kTarihBicimi));
    q.Bind(QStringLiteral("BIT"), bit.toString(kTarihBicimi));
}

// Every other pair is a credit; for example, an invoice of kind 0 goes to alacak.
bool BorcMu(qint64 fatura, qint64 tur) {
    // A sale (invoice 1) and a payment made to the company (payment 0) are debits.
    return (fatura == 1 && tur == 1) || (fatura == 2 && tur == 0);
}

void EkstreHesapla(Ekstre& e) {
    // The running balance starts from the opening balance.
    qint64 bakiye = Kurus(e.devreden);
    qint64 borc = 0;
    qint64 alacak = 0;
    for (EkstreSatiri& s : e.satirlar) {
        borc += Kurus(s.borc);
        alacak += Kurus(s.alacak);
        bakiye += Kurus(s.borc) - Kurus(s.alacak);
        // An opening of 100.00, a 50.25 debit and a 20.10 credit give 10000 + 5025 - 2010 = 13015,
        // shown as 130.15.
        s.bakiye = bakiye / 100.0;
    }
    e.toplamBorc = borc / 100.0;
    e.toplamAlacak = alacak / 100.0;
    e.kapanis = bakiye / 100.0;
}

Ekstre EkstreOku(qint64 hesapId, qint64 firmaId, const QDate& bas, const QDate& bit) {
    Ekstre e;
    e.bas = bas;
    e.bit = bit;
    Query& q = Data()->UniSQL;
    const QString hesap = QString::number(hesapId);

    // Who sends the statement, to whom, and what the company owed before the
    // range (by the balance view's signs), in one row.
    q.Close();
    q.Clear();
    q.Add(QStringLiteral(" SELECT H.T_HESAP_ADI, H.T_ADRES, H.T_IL, H.T_ILCE, "));
    q.Add(QStringLiteral("  F.T_FIRMA_ADI, F.T_YETKILIADI, F.T_TEL, F.T_MAIL, "));
    q.Add(
        QStringLiteral("  IFNULL((SELECT SUM(IF(A.T_TUR = 1, A.T_FATURATUTAR, -A.T_FATURATUTAR)) "
                       "FROM OS_FATURA A "));
    q.Add(QStringLiteral(
        "    WHERE A.T_HESAPID = F.T_HESAPID AND A.T_FIRMAID = F.T_FIRMAID AND A.T_AKTIF = 1 "));
    q.Add(QStringLiteral("      AND A.T_FATURATAR < :BAS), 0) "));
    q.Add(
        QStringLiteral("  - IFNULL((SELECT SUM(IF(O.T_TUR = 1, O.T_ODEMETUTAR, -O.T_ODEMETUTAR)) "
                       "FROM OS_ODEME O "));
    q.Add(QStringLiteral(
        "    WHERE O.T_HESAPID = F.T_HESAPID AND O.T_FIRMAID = F.T_FIRMAID AND O.T_AKTIF = 1 "));
    q.Add(QStringLiteral("      AND O.T_ODEMETAR < :BAS), 0) DEVREDEN "));
    q.Add(QStringLiteral(" FROM OS_HESAP H, OS_FIRMA F "));
    q.Add(QStringLiteral(" WHERE H.T_HESAPID = ") + hesap);
    q.Add(QStringLiteral("   AND F.T_HESAPID = H.T_HESAPID AND F.T_FIRMAID = :FIRMAID "));
    q.Bind(QStringLiteral("FIRMAID"), firmaId);
    q.Bind(QStringLiteral("BAS"), bas);
    q.Open();
    // With no matching row, the header fields and the opening balance keep their Ekstre defaults.
    if (q.RecordCount() > 0) {
        auto text = [&](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsString(); };
        e.hesapAdi = text("T_HESAP_ADI");
        QStringList yer{text("T_ILCE"), text("T_IL")};
        // Empty parts are dropped, so no separator is left over when a field is blank.
        yer.removeAll(QString());
        QStringList adres{text("T_ADRES"), yer.join(QStringLiteral(" / "))};
        adres.removeAll(QString());
        e.hesapAdres = adres.join(QStringLiteral(" "));
        e.firmaAdi = text("T_FIRMA_ADI");
        e.yetkili = text("T_YETKILIADI");
        e.telefon = text("T_TEL");
        e.mail = text("T_MAIL");
        e.devreden = q.FieldByName(QStringLiteral("DEVREDEN")).AsFloat();
    }

    q.Close();
    q.Clear();
    // The rows come oldest first, so each row's running balance follows the date order.
    HareketSorgusu(q, hesapId, QString::number(firmaId), bas, bit, true);
    q.Open();
    // Columns found once; a statement of thousands of lines reads them by place.
    auto column = [&](const char* name) {
        // indexOf returns -1 for a name missing from the result.
        return static_cast<int>(q.FieldNames().indexOf(QString::fromLatin1(name), 0));
    };
    const int tarih = column("TARIH"), durum = column("DURUM"), no = column("FATURA_NO"),
              odeme = column("ODEME_TURU"), aciklama = column("NOT_"), id = column("ISLEM_ID"),
              tutar = column("TUTAR"), tur = column("TUR"), fatura = column("FATURA");
    auto at = [&](int row, int c) { return Field(QString(), q.Value(row, c)); };
    // Rows are created up front; each one fills only one of borc and alacak, and the other keeps
    // its default.
    e.satirlar.resize(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
        EkstreSatiri& s = e.satirlar[r];
        s.tarih = q.Value(r, tarih).toDate();
        s.durum = at(r, durum).AsString();
        s.faturaNo = at(r, no).AsString();
        s.odemeTuru = at(r, odeme).AsString();
        s.aciklama = at(r, aciklama).AsString();
        s.islemId = at(r, id).AsInteger();
        // BorcMu, reading the row's source and kind, decides whether the amount goes to borc or
        // alacak.
        const double amount = at(r, tutar).AsFloat();
        (BorcMu(at(r, fatura).AsInteger(), at(r, tur).AsInteger()) ? s.borc : s.alacak) = amount;
    }
    q.Close();
    // Balances and totals are computed only after all rows are in place.
    EkstreHesapla(e);
    return e;
}

QString EkstreDosyaAdi(const Ekstre& e, const QString& extension) {
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    // simplified() collapses runs of whitespace. Backslash, slash, colon, *, ?, quote, <, >, | and
    // control characters then become underscores, and so do spaces, so "Ak  Yapı: A/Ş" becomes
    // "Ak_Yapı__A_Ş".
    QString firma = e.firmaAdi.simplified();
    firma.replace(forbidden, QStringLiteral("_"));
    firma.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Both dates are written as dd.MM.yyyy, and the extension is appended without checking it.
    return QStringLiteral("Ekstre_%1_%2_%3.%4")
        .arg(firma, e.bas.toString(kTarihBicimi), e.bit.toString(kTarihBicimi), extension);
}

}  // namespace tavlora
