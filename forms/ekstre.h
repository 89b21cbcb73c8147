#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace tavlora {

class Query;

// The company's invoices and payments of a date range, both ends included, as
// one list: DURUM, FATURA_NO, TARIH, TUTAR, ODEME_TURU, NOT_, ISLEM_ID, TUR,
// FATURA (1 invoice, 2 payment). Newest first as the window lists them, or
// oldest first as a statement reads; one date in the order of saving.
void HareketSorgusu(Query& q, qint64 hesapId, const QString& firmaId, const QDate& bas,
                    const QDate& bit, bool eskidenYeniye);

// One line of a company account statement. Debit raises what the company owes
// the account holder (a sale, a payment made to it); credit lowers it (a
// purchase, a collection).
struct EkstreSatiri {
    QDate tarih;
    QString durum;
    QString faturaNo;
    QString odemeTuru;
    QString aciklama;
    double borc = 0;
    double alacak = 0;
    double bakiye = 0;  // running balance after this line
    qint64 islemId = 0;
};

// The statement a bookkeeper sends a customer or supplier: the balance carried
// over from before the range, each movement with its running balance, the
// totals and the closing balance. Positive balances are owed by the company.
struct Ekstre {
    QString hesapAdi;
    QString hesapAdres;
    QString firmaAdi;
    QString yetkili;
    QString telefon;
    QString mail;
    QDate bas;
    QDate bit;
    double devreden = 0;
    QVector<EkstreSatiri> satirlar;
    double toplamBorc = 0;
    double toplamAlacak = 0;
    double kapanis = 0;
};

// Which column a movement goes to: true for debit.
bool BorcMu(qint64 fatura, qint64 tur);

// Running balances, totals and closing balance from `devreden` and the lines'
// debit and credit, summed in whole kuruş so long statements do not drift.
void EkstreHesapla(Ekstre& ekstre);

// Reads the statement of one company of the account for the range.
Ekstre EkstreOku(qint64 hesapId, qint64 firmaId, const QDate& bas, const QDate& bit);

// The suggested file name: Ekstre_<company>_<start>_<end>.<extension>, with
// characters no file system takes replaced.
QString EkstreDosyaAdi(const Ekstre& ekstre, const QString& extension);

}  // namespace tavlora
