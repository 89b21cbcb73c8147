-- A user to try the program with: demo@tavlora.com.tr / demo1234, with two accounts.
INSERT INTO OS_KULLANICI (T_USERID, T_ADISOYADI, T_TELNO, T_MAILADRES, T_SIFRE, T_AKTIF,
                          T_RENK_KULLANILSINMI, T_RENK_GELIR, T_RENK_GIDER, T_RENK_PASIF,
                          T_UYARI_SURESI, T_THEME)
SELECT IFNULL(MAX(T_USERID), 0) + 1, 'Demo Kullanıcı', '0 (555) 000 00 00', 'demo@tavlora.com.tr',
       '6e9bece1914809fb8493146417e722f6', 1, 0, '#2e7d32', '#c62828', '#d9d9d9', 5, 0
  FROM OS_KULLANICI;

INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_ADRES, T_IL, T_ILCE, T_MAKBUZ_SERI)
SELECT IFNULL(MAX(T_HESAPID), 0) + 1, 'Anadolu Ticaret', 'Atatürk Cad. No: 12', 'Ankara', 'Çankaya', 'A'
  FROM OS_HESAP;
INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_ADRES, T_IL, T_ILCE, T_MAKBUZ_SERI)
SELECT IFNULL(MAX(T_HESAPID), 0) + 1, 'Ege Gıda Pazarlama', 'Kordon Boyu No: 5', 'İzmir', 'Konak', 'B'
  FROM OS_HESAP;

INSERT INTO OS_KULLANICI_HESAP (T_USERID, T_HESAPID, T_AKTIF, T_TUR)
SELECT K.T_USERID, H.T_HESAPID, 1, 1
  FROM OS_KULLANICI K, OS_HESAP H
 WHERE K.T_MAILADRES = 'demo@tavlora.com.tr'
   AND H.T_HESAP_ADI IN ('Anadolu Ticaret', 'Ege Gıda Pazarlama');

INSERT INTO OS_DUYURU (T_DUYURU_ID, T_HESAPID, T_KONU, T_METIN, T_GECERLILIKTAR)
SELECT IFNULL(MAX(T_DUYURU_ID), 0) + 1, 0, 'Hoş geldiniz',
       'Tavlora ön muhasebe programına hoş geldiniz.', NULL
  FROM OS_DUYURU;
