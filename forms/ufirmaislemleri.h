#pragma once

#include <QString>

#include "forms/masterdata.h"

class QLineEdit;

namespace tavlora {

// Phone text as formatted while typing: "(532) 123 45 67", at most ten digits.
// Returns the new text and where the caret goes.
struct TelefonSonucu {
    QString text;
    int caret = 0;
};
TelefonSonucu TelefonBicimle(const QString& text, int caret);

// Companies of the account: suppliers and customers.
class FrmFirmaIslemleri : public TMasterDataWindow {
    Q_OBJECT
public:
    explicit FrmFirmaIslemleri(QWidget* parent = nullptr);

    QLineEdit* E_Adi;
    QLineEdit* E_Adres;
    QLineEdit* E_Mail;
    QLineEdit* E_Il;
    QLineEdit* E_Ilce;
    QLineEdit* E_Not;
    QLineEdit* E_VergiNo;
    QLineEdit* E_VergiDaire;
    QLineEdit* E_Yetkili;
    QLineEdit* E_Tel;

    void BtnFirmaGetirClick() { ListeGetir(); }
    void BtnKaydetClick();
    void BtnVazgecClick();

protected:
    void ListeSorgusu(Query& q) override;
    void SatirSorgusu(Query& q) override;
    void SatirYukle(Query& list) override;

private:
    void E_TelChange();
    // The check before saving, on UniSQL: NEWFIRMAID, FIRMA_ADIVARMI, TELNO_VARMI.
    void KontrolSorgusu();
    void AdHatasi();
    // The insert or the update of the entry fields, on UniGonder.
    void Yaz(bool insert);
};

}  // namespace tavlora
