#pragma once

#include <QString>

#include "data/query.h"

namespace tavlora {

// Statements of the main window: sign-in, account choice, login log, tiles and
// announcements. Each closes and clears the query, then adds its lines.

// The user with this mail address and password digest, with his count of
// active account links (TANIMLI_AP_VARMI).
void KimlikSorgusu(Query& q, const QString& mail, const QString& sifreOzeti);
// Names of the user's active accounts, sorted.
void HesapListesiSorgusu(Query& q, qint64 kullaniciId);
// The user's account of this name, with his role and the next login-row id.
void HesapSorgusu(Query& q, qint64 kullaniciId, const QString& hesapAdi);
// A fresh login-row id (KUL_GIRISID), read again after a duplicate key.
void YeniGirisIdSorgusu(Query& q);
// Inserts the login row.
void GirisKaydiSorgusu(Query& q, qint64 girisId, qint64 kullaniciId, const QString& makineAdi,
                       const QString& makineIp, const QString& versiyon, qint64 hesapId);
// Writes the logout time into the login row.
void CikisSorgusu(Query& q, qint64 girisId, qint64 hesapId, qint64 kullaniciId);
// Numbers of the information tiles (TOPLAM_SMS, ATILAN_SMS, ERISIM_USER).
void BilgilerSorgusu(Query& q, qint64 hesapId);
// Count of the user's unread announcements of the account (SAY).
void DuyuruSayisiSorgusu(Query& q, qint64 hesapId, qint64 kullaniciId);

}  // namespace tavlora
