#pragma once

#include <QHash>

#include "forms/masterdata.h"

class QComboBox;
class QLineEdit;

namespace tavlora {

// Product cards of the account, with unit and VAT rate from the shared code lists.
class FrmStokKarti : public TMasterDataWindow {
    Q_OBJECT
public:
    explicit FrmStokKarti(QWidget* parent = nullptr);

    QLineEdit* E_Adi;
    QComboBox* ComboBirim;
    QComboBox* ComboKdvOran;
    QLineEdit* E_SonAlisFiyat;
    QLineEdit* E_SonSatisFiyat;
    QLineEdit* E_Not;

    void BtnUrunGetirClick() { ListeGetir(); }
    void BtnKaydetClick();
    void BtnVazgecClick();

    // Fills a combo with the names of a shared code list ('STOKBIRIM', 'KDVORANI'),
    // nothing chosen. The invoice window fills its unit and VAT lists the same way.
    static void KodListesiDoldur(QComboBox* combo, const QString& list);

    // Help texts, then the list: run at every activation.
    void FormActivate() override;

protected:
    void ListeSorgusu(Query& q) override;
    void SatirSorgusu(Query& q) override;
    void SatirYukle(Query& list) override;

private:
    // Names of every unit, passive ones too, by code: the list shows them
    // without joining the code list for each of its rows.
    void BirimAdlariniOku();
    QHash<qint64, QString> birimAdlari_;
    // The check before saving, on UniSQL: NEWURUNID, URUN_ADIVARMI, URUN_ID.
    void KontrolSorgusu();
    void AdHatasi();
    // The insert or the update of the entry controls, on UniGonder.
    void Yaz(bool insert);
};

}  // namespace tavlora
