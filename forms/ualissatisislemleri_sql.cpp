/*
 * Builds the SQL statements of the invoice entry window and runs the invoice save. Each builder
 * resets the shared query, appends text and binds values; the form then opens or executes the
 * query. Pending lines are OS_FATURADETAY rows with T_AKTIF = 2 and T_FATURAID = 0. FaturaKaydet
 * reads the numbers in NumaralamaSorgusu, inserts the header through FaturaEkleSorgusu, and moves
 * the user's pending lines onto it through SatirlariBagla. All of this happens inside one
 * transaction that holds the account's lock.
 */
#include "forms/ualissatisislemleri_sql.h"

#include <QRegularExpression>

#include "data/accountlock.h"
#include "data/frmdata.h"
#include "data/transaction.h"
#include "ui/numbers.h"

namespace tavlora {

namespace {

// A function-local static, so the hook exists before first use and SetAfterHeaderHook and
// FaturaKaydet share the same object.
std::function<void()>& AfterHeaderHook() {
    static std::function<void()> hook;
    return hook;
}

// Closes any open result and clears the text and bindings first, so lines and values left from the
// previous statement on the same query do not leak into this one.
void Start(Query& q) {
    q.Close();
    q.Clear();
}

// Only numeric ids are spliced into SQL text this way; every value a user typed or chose goes
// through Bind instead.
QString Id(qint64 id) {
    return QString::number(id);
}

}  // namespace

void SetAfterHeaderHook(std::function<void()> hook) {
    AfterHeaderHook() = std::move(hook);
}

// The item text built here, "name (id)", is the same text FirmaBulSorgusu compares against and
// FirmaMetniId parses, so these three must stay in step.
void FirmaListesiSorgusu(Query& q, qint64 hesapId) {
    Start(q);
    q.Add(QStringLiteral(" SELECT "));
    q.Add(QStringLiteral(" CONCAT(CONCAT(CONCAT(T_FIRMA_ADI,' ('),T_FIRMAID),')') FIRMALAR "));
    q.Add(QStringLiteral(" FROM OS_FIRMA F  "));
    q.Add(QStringLiteral("  WHERE F.T_HESAPID  = ") + Id(hesapId));
    q.Add(QStringLiteral("    AND F.T_AKTIF = 1 "));
}

void UrunListesiSorgusu(Query& q, qint64 hesapId) {
    Start(q);
    q.Add(QStringLiteral("   SELECT B.T_URUN_ADI FROM OS_URUN B "));
    q.Add(QStringLiteral("    WHERE B.T_HESAPID = ") + Id(hesapId));
    q.Add(QStringLiteral("      AND B.T_AKTIF = 1 "));
    q.Add(QStringLiteral("    ORDER BY B.T_URUN_ADI ASC "));
    q.Add(QStringLiteral("  "));
}

namespace {
// Matches the user's own leftover pending rows: active state 2, no invoice yet, created by this
// user. Other users' pending rows on the account are not touched.
void ArtikKosullari(Query& q, qint64 hesapId, qint64 kullaniciId) {
    q.Add(QStringLiteral(" WHERE T_HESAPID = ") + Id(hesapId));
    q.Add(QStringLiteral("   AND T_CREATEUSER = ") + Id(kullaniciId));
    q.Add(QStringLiteral("   AND T_AKTIF = 2 "));
    q.Add(QStringLiteral("   AND T_FATURAID = 0 "));
}
}  // namespace

void ArtikFaturaSilSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId) {
    Start(q);
    q.Add(QStringLiteral("DELETE FROM OS_FATURA "));
    ArtikKosullari(q, hesapId, kullaniciId);
}

void ArtikSatirSilSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId) {
    Start(q);
    q.Add(QStringLiteral("DELETE FROM OS_FATURADETAY "));
    ArtikKosullari(q, hesapId, kullaniciId);
}

// Takes the digits inside the final parentheses. For example, "Acme (42)" gives 42, and "Acme" or
// "Acme (42) x" gives -1. With at most 18 digits, toLongLong cannot overflow a qint64.
qint64 FirmaMetniId(const QString& firmaMetni) {
    static const QRegularExpression id(QStringLiteral("\\((\\d{1,18})\\)$"));
    const QRegularExpressionMatch m = id.match(firmaMetni);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// When the text has no id, -1 is bound and only a company with id -1 and that exact text would
// match.
void FirmaBulSorgusu(Query& q, qint64 hesapId, const QString& firmaMetni) {
    Start(q);
    q.Add(QStringLiteral(" SELECT "));
    q.Add(QStringLiteral("  F.T_MAIL, F.T_YETKILIADI, F.T_TEL, F.T_NOT,T_FIRMAID "));
    q.Add(QStringLiteral(" FROM OS_FIRMA F  "));
    q.Add(QStringLiteral("  WHERE F.T_HESAPID  = ") + Id(hesapId));
    q.Add(QStringLiteral("    AND F.T_AKTIF = 1 "));
    q.Add(
        QStringLiteral("    AND CONCAT(CONCAT(CONCAT(T_FIRMA_ADI,' ('),T_FIRMAID),')') = :FIRMA"));
    // The item text ends with the id: the key finds the row, the text confirms it.
    q.Add(QStringLiteral("    AND F.T_FIRMAID = :FIRMAID"));
    q.Bind(QStringLiteral("FIRMA"), firmaMetni);
    q.Bind(QStringLiteral("FIRMAID"), FirmaMetniId(firmaMetni));
}

// The unit name is looked up in OS_GENELKOD's STOKBIRIM codes stored under the fixed account value
// '-7', not under the user's account.
void UrunDetaySorgusu(Query& q, qint64 hesapId, const QString& urunAdi) {
    Start(q);
    q.Add(QStringLiteral(" SELECT "));
    q.Add(QStringLiteral("  F.T_KDVORAN,T_URUNID,F.T_BIRIMI,  "));
    q.Add(QStringLiteral(
        " (SELECT B.T_KODADI FROM OS_GENELKOD B WHERE B.T_HESAPID = '-7' AND B.T_EKRAN = "
        "'STOKBIRIM' AND B.T_KOD = F.T_BIRIMI ) BIRIMI "));
    q.Add(QStringLiteral(" FROM OS_URUN F  "));
    q.Add(QStringLiteral("  WHERE F.T_HESAPID  = ") + Id(hesapId));
    q.Add(QStringLiteral("    AND F.T_AKTIF = 1 "));
    q.Add(QStringLiteral("    AND T_URUN_ADI = :URUNADI"));
    q.Bind(QStringLiteral("URUNADI"), urunAdi);
}

// Returns exactly one row, driven by the account's OS_HESAP row. BIRIMID turns the unit name back
// into its code. URUN_EKLENMISMI counts the product's uninvoiced lines across the account.
// NEW_SIRA is one past the highest pending line number of any user on the account, or 1 when there
// are none; pending numbers 1, 2 and 5 give 6.
void SatirKontrolSorgusu(Query& q, qint64 hesapId, const QString& birimAdi, const QString& urunId) {
    Start(q);
    q.Add(QStringLiteral(" SELECT "));
    q.Add(QStringLiteral(
        " (SELECT G.T_KOD FROM OS_GENELKOD G WHERE G.T_HESAPID ='-7' AND G.T_EKRAN = "
        "'STOKBIRIM' AND G.T_KODADI = :BIRIM) BIRIMID, "));
    q.Add(QStringLiteral(
        " (SELECT COUNT(D.T_URUNID) FROM OS_FATURADETAY D WHERE D.T_HESAPID = H.T_HESAPID AND "
        "D.T_FATURAID = '0' AND D.T_URUNID = :URUNID) URUN_EKLENMISMI, "));
    q.Add(QStringLiteral(
        "  NVL((SELECT MAX(D.T_SIRA)+1 FROM OS_FATURADETAY D WHERE D.T_HESAPID = H.T_HESAPID "
        "AND D.T_FATURAID = '0' AND D.T_AKTIF = 2),1) NEW_SIRA "));
    q.Add(QStringLiteral(" FROM OS_HESAP H "));
    q.Add(QStringLiteral(" WHERE H.T_HESAPID  = ") + Id(hesapId));
    q.Bind(QStringLiteral("BIRIM"), birimAdi);
    q.Bind(QStringLiteral("URUNID"), urunId);
}

// Invoice id 0 and state 2 are what make the new row pending; the other statements here select it
// by those two values.
void SatirEkleSorgusu(Query& q, const BekleyenSatir& s) {
    Start(q);
    q.Add(QStringLiteral(
        " INSERT INTO OS_FATURADETAY (T_HESAPID,T_FATURAID,T_SIRA,T_URUNID,T_MIKTAR,T_BIRIMI,"
        "T_BIRIM_FIYAT,T_KDVORAN,T_TUTAR,T_KDV_TUTAR,T_TOPLAM_TUTAR,T_AKTIF,T_CREATEUSER) "));
    q.Add(QStringLiteral(
        "values(:HESAPID,:FATURAID,:SIRA,:URUNID,:MIKTAR,:BIRIMI,:BFIYAT,:KDVORAN,:TUTAR,"
        ":KDVTUTAR,:TOPLAMTUTAR,:AKTIF,:CUSER )"));
    q.Bind(QStringLiteral("HESAPID"), s.hesapId);
    q.Bind(QStringLiteral("FATURAID"), 0);
    q.Bind(QStringLiteral("SIRA"), s.sira);
    q.Bind(QStringLiteral("URUNID"), s.urunId);
    q.Bind(QStringLiteral("MIKTAR"), s.miktar);
    q.Bind(QStringLiteral("BIRIMI"), s.birimId);
    q.Bind(QStringLiteral("BFIYAT"), s.birimFiyat);
    q.Bind(QStringLiteral("KDVORAN"), s.kdvOran);
    q.Bind(QStringLiteral("TUTAR"), s.tutar);
    q.Bind(QStringLiteral("KDVTUTAR"), s.kdvTutar);
    q.Bind(QStringLiteral("TOPLAMTUTAR"), s.toplamTutar);
    q.Bind(QStringLiteral("AKTIF"), 2);
    q.Bind(QStringLiteral("CUSER"), s.kullaniciId);
}

// Lists every user's pending lines, not only the caller's. The left joins keep a line visible even
// if its product or unit code has no match, with a null name.
void BekleyenSatirlarSorgusu(Query& q, qint64 hesapId) {
    Start(q);
    q.Add(QStringLiteral(" SELECT "));
    q.Add(
        QStringLiteral("  U.T_URUN_ADI, D.T_MIKTAR, G.T_KODADI BIRIMI,D.T_BIRIM_FIYAT,D.T_TUTAR, "
                       "D.T_KDVORAN,D.T_KDV_TUTAR,D.T_TOPLAM_TUTAR,D.T_SIRA "));
    q.Add(QStringLiteral("  FROM OS_FATURADETAY D   "));
    q.Add(QStringLiteral(
        "       LEFT JOIN OS_URUN U ON U.T_HESAPID = D.T_HESAPID AND U.T_URUNID = D.T_URUNID "));
    q.Add(QStringLiteral(
        "       LEFT JOIN OS_GENELKOD G ON G.T_HESAPID ='-7' AND G.T_EKRAN ='STOKBIRIM' AND "
        "G.T_KOD = D.T_BIRIMI "));
    q.Add(QStringLiteral("   WHERE D.T_HESAPID = ") + Id(hesapId));
    q.Add(QStringLiteral(" AND D.T_AKTIF IN (2)"));
    q.Add(QStringLiteral(" AND D.T_FATURAID = 0"));
    q.Add(QStringLiteral(" ORDER BY D.T_SIRA ASC "));
}

// The creator filter means a user can remove only his own line, even though the grid shows other
// users' lines with their numbers.
void SatirSilSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId, const QString& sira) {
    Start(q);
    q.Add(QStringLiteral("DELETE FROM OS_FATURADETAY "));
    q.Add(QStringLiteral(" WHERE T_HESAPID = ") + Id(hesapId));
    q.Add(QStringLiteral("   AND T_CREATEUSER = ") + Id(kullaniciId));
    q.Add(QStringLiteral("   AND T_AKTIF IN (1,2) "));
    q.Add(QStringLiteral("   AND T_SIRA = :SIRA"));
    q.Add(QStringLiteral("   AND T_FATURAID = '0'"));
    q.Bind(QStringLiteral("SIRA"), sira);
}

// Returns one row with the next movement id, the next generated number, the user's pending total
// and the count of invoices already carrying the given number. SUM over no pending lines yields
// NULL for FATURA_TOPLAM.
void NumaralamaSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId, const QString& faturaNo) {
    Start(q);
    q.Add(QStringLiteral(" SELECT  T_HARDID+1 NEWHAREKETID, "));
    // Generated numbers are compared as numbers, so the sequence passes 9.
    q.Add(QStringLiteral(
        " NVL((SELECT MAX(F.T_FATURANO_SAYI)+1 FROM OS_FATURA F WHERE F.T_HESAPID = H.T_HESAPID "
        "AND F.T_FATURANO_MANUELMI = 1 AND F.T_AKTIF = 1 ),1) NEWFATURANO, "));
    q.Add(
        QStringLiteral(" (SELECT SUM(T_TOPLAM_TUTAR) FROM OS_FATURADETAY D WHERE D.T_HESAPID = "
                       "H.T_HESAPID AND D.T_AKTIF = 2 AND D.T_FATURAID = 0 AND T_CREATEUSER = '") +
        Id(kullaniciId) + QStringLiteral("' ) FATURA_TOPLAM "));
    q.Add(QStringLiteral(
        " ,(SELECT COUNT(T_FATURANO) FROM OS_FATURA FF WHERE FF.T_HESAPID = H.T_HESAPID AND "
        "FF.T_FATURANO = :FATURANO ) FATURANO_VARMI "));
    q.Add(QStringLiteral(" FROM OS_HESAP H "));
    q.Add(QStringLiteral(" WHERE H.T_HESAPID  = ") + Id(hesapId));
    q.Bind(QStringLiteral("FATURANO"), faturaNo);
}

// The header is written active (1); its id, number and amount come from the NumaralamaSorgusu row
// read in FaturaKaydet.
void FaturaEkleSorgusu(Query& q, const FaturaBasligi& b) {
    Start(q);
    q.Add(QStringLiteral(
        " INSERT INTO OS_FATURA (T_HESAPID,T_TUR,T_FATURAID,T_FATURANO,T_FATURATAR,T_FIRMAID,"
        "T_NOT,T_FATURANO_MANUELMI,T_AKTIF,T_CREATEUSER,T_FATURATUTAR) "));
    q.Add(QStringLiteral(
        "values(:HESAPID,:TUR,:FATURAID,:FATURANO,:FATTAR,:FIRMAID,:NOT,:FATNOMANUELMI,:AKTIF,"
        ":CUSER,:FATURATOPLAMI )"));
    q.Bind(QStringLiteral("HESAPID"), b.hesapId);
    q.Bind(QStringLiteral("TUR"), b.tur);
    q.Bind(QStringLiteral("FATURAID"), b.faturaId);
    q.Bind(QStringLiteral("FATURANO"), b.faturaNo);
    q.Bind(QStringLiteral("FATTAR"), b.tarih);
    q.Bind(QStringLiteral("FIRMAID"), b.firmaId);
    q.Bind(QStringLiteral("NOT"), b.not_);
    q.Bind(QStringLiteral("FATNOMANUELMI"), b.manuelMi);
    q.Bind(QStringLiteral("AKTIF"), 1);
    q.Bind(QStringLiteral("CUSER"), b.kullaniciId);
    q.Bind(QStringLiteral("FATURATOPLAMI"), b.tutar);
}

// Switches the user's pending lines from state 2 to 1 and gives them the invoice id, so they leave
// the pending grid and belong to the header.
void SatirlariBagla(Query& q, qint64 hesapId, qint64 kullaniciId, qint64 faturaId) {
    Start(q);
    q.Add(QStringLiteral("UPDATE OS_FATURADETAY SET T_AKTIF  = 1"));
    q.Add(QStringLiteral(" ,T_FATURAID  = '") + Id(faturaId) + QStringLiteral("'"));
    q.Add(QStringLiteral(" WHERE T_HESAPID ='") + Id(hesapId) + QStringLiteral("'"));
    q.Add(QStringLiteral(" AND T_AKTIF = 2"));
    q.Add(QStringLiteral(" AND T_FATURAID = 0"));
    q.Add(QStringLiteral(" AND T_CREATEUSER ='") + Id(kullaniciId) + QStringLiteral("'"));
}

// Up to three attempts. Only a duplicate-key error is retried, which redoes numbering, header,
// lines and counter in a new transaction. Any other error, or a third duplicate, is rethrown.
QString FaturaKaydet(const FaturaKaydi& k) {
    for (int attempt = 1;; ++attempt) {
        try {
            return InTransaction(FrmData::kConnectionName, [&]() -> QString {
                // Saves and payments of one account queue here: each reads the
                // counter and the numbers the previous one committed.
                LockAccountRow(k.hesapId);
                // The numbering row must be read after the lock so the ids and numbers reflect the
                // last committed save.
                Query& q = Data()->UniSQL;
                NumaralamaSorgusu(q, k.hesapId, k.kullaniciId, k.faturaNoMetni);
                q.Open();
                // Returns inside the transaction before any insert, so a taken typed number writes
                // nothing.
                if (q.FieldByName(QStringLiteral("FATURANO_VARMI")).AsInteger() >= 1) return {};
                const bool generated = k.faturaNoMetni == kYeniFaturaNo;
                FaturaBasligi b;
                b.hesapId = k.hesapId;
                b.tur = k.tur;
                b.faturaId = q.FieldByName(QStringLiteral("NEWHAREKETID")).AsInteger();
                b.faturaNo = generated ? q.FieldByName(QStringLiteral("NEWFATURANO")).AsString()
                                       : k.faturaNoMetni;
                b.tarih = k.tarih;
                b.firmaId = k.firmaId;
                b.not_ = k.not_;
                b.manuelMi = generated ? 1 : 0;
                b.kullaniciId = k.kullaniciId;
                b.tutar = TutarOku(q.FieldByName(QStringLiteral("FATURA_TOPLAM")).AsString());
                // A second query is used so the numbering result in UniSQL stays open while the
                // header and update run.
                Query& g = Data()->UniGonder;
                FaturaEkleSorgusu(g, b);
                g.Execute();
                if (const auto hook = AfterHeaderHook()) hook();  // it may replace itself
                // Runs after the header insert so the lines are moved only when the header exists
                // in the same transaction.
                SatirlariBagla(g, k.hesapId, k.kullaniciId, b.faturaId);
                g.Execute();
                // Advances the account counter to the id just used, so the next NEWHAREKETID is
                // one higher.
                AdvanceMovementCounter(k.hesapId, b.faturaId);
                return b.faturaNo;
            });
        } catch (const DbError& e) {
            // A writer that did not queue took our id or number: draw again.
            if (!e.isDuplicateKey() || attempt >= 3) throw;
        }
    }
}

}  // namespace tavlora
