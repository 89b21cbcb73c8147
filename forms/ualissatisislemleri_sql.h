#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "data/query.h"

namespace tavlora {

// Statements of the invoice entry window. Each closes and clears the query,
// adds its lines and binds every value a user typed or chose.

// Column lengths of the saved edits.
inline constexpr int kFaturaNoUzunluk = 30;    // OS_FATURA.T_FATURANO
inline constexpr int kFaturaNotUzunluk = 500;  // OS_FATURA.T_NOT

// Companies of the account as their item texts (FIRMALAR): "name (id)".
void FirmaListesiSorgusu(Query& q, qint64 hesapId);
// Active product names of the account, sorted.
void UrunListesiSorgusu(Query& q, qint64 hesapId);
// The user's leftover pending rows: the header statement, then the lines'.
void ArtikFaturaSilSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId);
void ArtikSatirSilSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId);
// The company of an item text (T_FIRMAID), found by the text and by the id it ends with.
void FirmaBulSorgusu(Query& q, qint64 hesapId, const QString& firmaMetni);
// The id in parentheses at the end of a company item text, or -1.
qint64 FirmaMetniId(const QString& firmaMetni);
// A product's defaults by its name: T_KDVORAN, T_URUNID, T_BIRIMI, BIRIMI (unit name).
void UrunDetaySorgusu(Query& q, qint64 hesapId, const QString& urunAdi);
// Before a line is added: BIRIMID, URUN_EKLENMISMI, NEW_SIRA.
void SatirKontrolSorgusu(Query& q, qint64 hesapId, const QString& birimAdi, const QString& urunId);

// A pending line as it is inserted.
struct BekleyenSatir {
    qint64 hesapId = 0;
    qint64 sira = 0;
    qint64 urunId = 0;
    double miktar = 0;
    qint64 birimId = 0;
    double birimFiyat = 0;
    qint64 kdvOran = 0;
    double tutar = 0;
    double kdvTutar = 0;
    double toplamTutar = 0;
    qint64 kullaniciId = 0;
};
void SatirEkleSorgusu(Query& q, const BekleyenSatir& satir);
// The pending lines of the whole account, for the grid.
void BekleyenSatirlarSorgusu(Query& q, qint64 hesapId);
// Removes one of the user's own pending lines by its number.
void SatirSilSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId, const QString& sira);

// Before an invoice is written: NEWHAREKETID, NEWFATURANO, FATURA_TOPLAM, FATURANO_VARMI.
void NumaralamaSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId, const QString& faturaNo);

// The header as it is written.
struct FaturaBasligi {
    qint64 hesapId = 0;
    qint64 tur = 0;
    qint64 faturaId = 0;
    QString faturaNo;
    QDate tarih;
    QString firmaId;
    QString not_;
    qint64 manuelMi = 0;
    qint64 kullaniciId = 0;
    double tutar = 0;
};
void FaturaEkleSorgusu(Query& q, const FaturaBasligi& baslik);
// Attaches the user's pending lines to the invoice.
void SatirlariBagla(Query& q, qint64 hesapId, qint64 kullaniciId, qint64 faturaId);

// The text of the number field while numbers are generated.
inline const QString kYeniFaturaNo = QStringLiteral("YENİ FATURA NO ÜRET");

// What one save asks for: the account, the user, the number field's text and
// the header's values; the id, number and amount come from the account.
struct FaturaKaydi {
    qint64 hesapId = 0;
    qint64 kullaniciId = 0;
    QString faturaNoMetni;  // typed, or kYeniFaturaNo
    qint64 tur = 0;
    QDate tarih;
    QString firmaId;
    QString not_;
};
// Saves an invoice in one transaction under the account's lock: numbering,
// duplicate-number check, header, lines, counter. Returns the number stored,
// or an empty text when the typed number is taken (nothing written). Throws
// ConversionError when the user has no pending line of his own.
QString FaturaKaydet(const FaturaKaydi& kayit);

// Called between the header insert and the line update (tests inject failures).
void SetAfterHeaderHook(std::function<void()> hook);

}  // namespace tavlora
