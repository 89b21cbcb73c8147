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

-- A small living book for Anadolu Ticaret, a wholesaler of dry food in Ankara:
-- suppliers and customers, product cards, three months of purchase and sale
-- invoices with their lines, payments and collections. Dates count back from
-- the day of installation; movement ids follow the dates, as saves would.
SET @U = (SELECT T_USERID FROM OS_KULLANICI WHERE T_MAILADRES = 'demo@tavlora.com.tr');
SET @H = (SELECT MAX(T_HESAPID) FROM OS_HESAP WHERE T_HESAP_ADI = 'Anadolu Ticaret');

INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI, T_YETKILIADI, T_TEL, T_MAIL, T_ADRES,
                      T_IL, T_ILCE, T_VERGIN, T_VERGID, T_NOT, T_AKTIF, T_CREATEUSER) VALUES
  (@H, 1, 'Karadeniz Gıda Ltd. Şti.', 'Hasan Kaya', '(462) 321 45 67', 'siparis@karadenizgida.com.tr',
   'Kemerkaya Mah. Uzun Sok. No: 18', 'Trabzon', 'Ortahisar', '5210348761', 'Karadeniz', 'Fındık tedarikçisi', 1, @U),
  (@H, 2, 'Ege Zeytin Tarım Ürünleri A.Ş.', 'Ayşe Demir', '(232) 374 12 90', 'satis@egezeytin.com.tr',
   'Kazımdirik Mah. 372. Sok. No: 7', 'İzmir', 'Bornova', '3318820457', 'Bornova', '', 1, @U),
  (@H, 3, 'Konya Un Sanayi A.Ş.', 'Mehmet Öztürk', '(332) 248 60 15', 'info@konyaun.com.tr',
   'Büsan Org. San. Böl. Kosgeb Cad. No: 9', 'Konya', 'Selçuklu', '5790214638', 'Selçuk', 'Un 50 kg çuval', 1, @U),
  (@H, 4, 'Marmara Ambalaj San. Tic. Ltd. Şti.', 'Selin Arslan', '(224) 443 27 81', 'selin@marmaraambalaj.com.tr',
   'Nilüfer OSB Kırmızı Cad. No: 22', 'Bursa', 'Nilüfer', '6130457829', 'Nilüfer', '', 1, @U),
  (@H, 5, 'Çukurova Bakliyat Tic. Ltd. Şti.', 'Mustafa Çelik', '(322) 457 38 02', 'siparis@cukurovabakliyat.com.tr',
   'Yenibaraj Mah. Turhan Cemal Beriker Blv. No: 141', 'Adana', 'Seyhan', '2260983415', 'Ziyapaşa', 'Bakliyat ve pirinç', 1, @U),
  (@H, 6, 'Yıldız Market', 'Fatma Şahin', '(312) 357 14 26', 'yildizmarket@gmail.com',
   'Kalaba Mah. Şehit Kaymakam Cad. No: 31', 'Ankara', 'Keçiören', '44812903561', 'Keçiören', '', 1, @U),
  (@H, 7, 'Başkent Toptan Gıda Ltd. Şti.', 'Ali Yılmaz', '(312) 395 48 70', 'muhasebe@baskenttoptan.com.tr',
   'Ostim OSB 1234. Cad. No: 56', 'Ankara', 'Yenimahalle', '1450278936', 'Ostim', 'Vade 30 gün', 1, @U),
  (@H, 8, 'Güneş Restoran', 'Emre Aydın', '(312) 468 90 33', 'gunesrestoran@outlook.com',
   'Tunalı Hilmi Cad. No: 88', 'Ankara', 'Çankaya', '39276015844', 'Kavaklıdere', '', 1, @U),
  (@H, 9, 'Kızılay Şarküteri', 'Zeynep Koç', '(312) 425 61 09', 'kizilaysarkuteri@gmail.com',
   'Meşrutiyet Cad. No: 14/B', 'Ankara', 'Çankaya', '50913782460', 'Kavaklıdere', '', 1, @U),
  (@H, 10, 'Polatlı Bakkaliye', 'İbrahim Doğan', '(312) 623 17 44', '',
   'Cumhuriyet Mah. Ankara Cad. No: 63', 'Ankara', 'Polatlı', '21748390512', 'Polatlı', 'Ay sonunda öder', 1, @U),
  (@H, 11, 'Eryaman Süpermarket Ltd. Şti.', 'Elif Kurt', '(312) 281 05 72', 'satinalma@eryamansupermarket.com.tr',
   'Güzelkent Mah. 4. Etap Cad. No: 2', 'Ankara', 'Etimesgut', '3907126548', 'Etimesgut', '', 1, @U),
  (@H, 12, 'Gölbaşı Pastanesi', 'Hüseyin Aksoy', '(312) 484 32 18', '',
   'Bahçelievler Mah. Cemal Gürsel Cad. No: 5', 'Ankara', 'Gölbaşı', '28461937025', 'Gölbaşı', 'Kapandı', 0, @U);

-- Units: 1 Adet, 2 Kg, 5 Paket, 6 Koli. VAT 1 for basic food, 10 and 20 for the rest.
INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI, T_BIRIMI, T_KDVORAN, T_NOT, T_AKTIF, T_CREATEUSER) VALUES
  (@H, 1, 'Fındık İçi 1 Kg', 5, '1', 'Giresun tombul', 1, @U),
  (@H, 2, 'Sızma Zeytinyağı 5 Lt', 1, '1', 'Teneke', 1, @U),
  (@H, 3, 'Gemlik Siyah Zeytin 1 Kg', 5, '1', '', 1, @U),
  (@H, 4, 'Ekmeklik Un 50 Kg', 1, '1', 'Çuval', 1, @U),
  (@H, 5, 'Kırmızı Mercimek', 2, '1', '', 1, @U),
  (@H, 6, 'Nohut 9 mm', 2, '1', '', 1, @U),
  (@H, 7, 'Baldo Pirinç', 2, '1', '', 1, @U),
  (@H, 8, 'Toz Şeker 5 Kg', 5, '1', '', 1, @U),
  (@H, 9, 'Siyah Çay 1 Kg', 5, '20', '', 1, @U),
  (@H, 10, 'Karton Koli 40x30x30', 1, '20', '', 1, @U),
  (@H, 11, 'Streç Film 30 cm', 1, '20', '', 1, @U),
  (@H, 12, 'Domates Salçası 830 g (12 li)', 6, '10', '', 1, @U);

-- Headers first with a zero total; the totals are summed from the lines below.
INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURANO_MANUELMI, T_FATURATAR,
                       T_FIRMAID, T_NOT, T_FATURATUTAR, T_AKTIF, T_CREATEUSER) VALUES
  (@H, 1, 0, 'KU-004512', 0, CURDATE() - INTERVAL 84 DAY, 3, '', 0, 1, @U),
  (@H, 2, 0, 'KG-000118', 0, CURDATE() - INTERVAL 80 DAY, 1, '', 0, 1, @U),
  (@H, 3, 1, '1', 1, CURDATE() - INTERVAL 76 DAY, 7, '', 0, 1, @U),
  (@H, 5, 0, 'EZ-2207', 0, CURDATE() - INTERVAL 66 DAY, 2, '', 0, 1, @U),
  (@H, 6, 1, '2', 1, CURDATE() - INTERVAL 61 DAY, 6, '', 0, 1, @U),
  (@H, 8, 0, 'ÇB-3391', 0, CURDATE() - INTERVAL 52 DAY, 5, '', 0, 1, @U),
  (@H, 9, 1, '3', 1, CURDATE() - INTERVAL 47 DAY, 8, 'Restoran siparişi', 0, 1, @U),
  (@H, 11, 0, 'MA-00872', 0, CURDATE() - INTERVAL 38 DAY, 4, '', 0, 1, @U),
  (@H, 12, 1, '4', 1, CURDATE() - INTERVAL 33 DAY, 9, '', 0, 1, @U),
  (@H, 14, 1, '5', 1, CURDATE() - INTERVAL 24 DAY, 11, '', 0, 1, @U),
  (@H, 16, 1, '6', 1, CURDATE() - INTERVAL 14 DAY, 10, '', 0, 1, @U),
  (@H, 18, 0, 'KG-000131', 0, CURDATE() - INTERVAL 5 DAY, 1, '', 0, 1, @U),
  (@H, 20, 1, '7', 1, CURDATE() - INTERVAL 1 DAY, 7, '', 0, 1, @U);

-- Lines: quantity and unit price; unit, VAT rate and amounts follow below.
INSERT INTO OS_FATURADETAY (T_HESAPID, T_FATURAID, T_SIRA, T_URUNID, T_MIKTAR, T_BIRIM_FIYAT,
                            T_AKTIF, T_CREATEUSER) VALUES
  (@H, 1, 1, 4, 40, 720.00, 1, @U),
  (@H, 2, 1, 1, 60, 310.00, 1, @U),
  (@H, 3, 1, 4, 10, 850.00, 1, @U),
  (@H, 3, 2, 5, 100, 48.50, 1, @U),
  (@H, 3, 3, 6, 80, 52.00, 1, @U),
  (@H, 5, 1, 2, 30, 1150.00, 1, @U),
  (@H, 5, 2, 3, 40, 165.00, 1, @U),
  (@H, 6, 1, 1, 12, 395.00, 1, @U),
  (@H, 6, 2, 2, 6, 1390.00, 1, @U),
  (@H, 6, 3, 8, 20, 175.00, 1, @U),
  (@H, 8, 1, 5, 400, 38.00, 1, @U),
  (@H, 8, 2, 6, 300, 41.50, 1, @U),
  (@H, 8, 3, 7, 250, 55.00, 1, @U),
  (@H, 9, 1, 7, 50, 68.00, 1, @U),
  (@H, 9, 2, 2, 4, 1390.00, 1, @U),
  (@H, 9, 3, 12, 5, 540.00, 1, @U),
  (@H, 11, 1, 10, 500, 14.20, 1, @U),
  (@H, 11, 2, 11, 60, 185.00, 1, @U),
  (@H, 12, 1, 3, 15, 210.00, 1, @U),
  (@H, 12, 2, 1, 8, 395.00, 1, @U),
  (@H, 12, 3, 9, 10, 260.00, 1, @U),
  (@H, 14, 1, 5, 120, 48.50, 1, @U),
  (@H, 14, 2, 6, 100, 52.00, 1, @U),
  (@H, 14, 3, 7, 80, 68.00, 1, @U),
  (@H, 14, 4, 8, 40, 175.00, 1, @U),
  (@H, 16, 1, 4, 6, 850.00, 1, @U),
  (@H, 16, 2, 8, 15, 175.00, 1, @U),
  (@H, 16, 3, 10, 100, 19.50, 1, @U),
  (@H, 18, 1, 1, 40, 315.00, 1, @U),
  (@H, 18, 2, 12, 30, 420.00, 1, @U),
  (@H, 20, 1, 1, 20, 395.00, 1, @U),
  (@H, 20, 2, 2, 10, 1390.00, 1, @U),
  (@H, 20, 3, 3, 25, 210.00, 1, @U);

-- Amounts as the invoice window stores them: amount and VAT each rounded, the
-- total from the unrounded pair.
UPDATE OS_FATURADETAY D
  JOIN OS_URUN U ON U.T_HESAPID = D.T_HESAPID AND U.T_URUNID = D.T_URUNID
   SET D.T_BIRIMI = U.T_BIRIMI,
       D.T_KDVORAN = CAST(U.T_KDVORAN AS SIGNED),
       D.T_TUTAR = ROUND(D.T_MIKTAR * D.T_BIRIM_FIYAT, 2),
       D.T_KDV_TUTAR = ROUND(D.T_MIKTAR * D.T_BIRIM_FIYAT * CAST(U.T_KDVORAN AS SIGNED) / 100, 2),
       D.T_TOPLAM_TUTAR = ROUND(D.T_MIKTAR * D.T_BIRIM_FIYAT * (100 + CAST(U.T_KDVORAN AS SIGNED)) / 100, 2)
 WHERE D.T_HESAPID = @H;

UPDATE OS_FATURA F
   SET F.T_FATURATUTAR = (SELECT SUM(D.T_TOPLAM_TUTAR) FROM OS_FATURADETAY D
                           WHERE D.T_HESAPID = F.T_HESAPID AND D.T_FATURAID = F.T_FATURAID
                             AND D.T_AKTIF = 1)
 WHERE F.T_HESAPID = @H;

-- Payment kinds: 1 Nakit, 2 Havale / EFT, 3 Kredi Kartı, 4 Çek, 5 Senet.
INSERT INTO OS_ODEME (T_HESAPID, T_ODEMEID, T_FIRMAID, T_TUR, T_ODEMETAR, T_ODEMETURU,
                      T_ODEMETUTAR, T_EVRAKDOLUMU, T_NOT, T_AKTIF, T_CREATEUSER) VALUES
  (@H, 4, 3, 0, CURDATE() - INTERVAL 70 DAY, 2, 20000.00, 0, 'Un bedeli', 1, @U),
  (@H, 7, 7, 1, CURDATE() - INTERVAL 57 DAY, 2, 15000.00, 0, '', 1, @U),
  (@H, 10, 1, 0, CURDATE() - INTERVAL 43 DAY, 4, 15000.00, 1, 'Çek, 60 gün vadeli', 1, @U),
  (@H, 13, 6, 1, CURDATE() - INTERVAL 29 DAY, 1, 10000.00, 0, '', 1, @U),
  (@H, 15, 5, 0, CURDATE() - INTERVAL 19 DAY, 2, 25000.00, 0, '', 1, @U),
  (@H, 17, 8, 1, CURDATE() - INTERVAL 9 DAY, 3, 5000.00, 0, '', 1, @U),
  (@H, 19, 9, 1, CURDATE() - INTERVAL 3 DAY, 5, 3000.00, 1, 'Senet, ay sonu', 1, @U);

UPDATE OS_HESAP
   SET T_HARDID = GREATEST((SELECT IFNULL(MAX(T_FATURAID), 0) FROM OS_FATURA WHERE T_HESAPID = @H),
                           (SELECT IFNULL(MAX(T_ODEMEID), 0) FROM OS_ODEME WHERE T_HESAPID = @H))
 WHERE T_HESAPID = @H;

-- The last prices a product was bought and sold for, as its card shows them.
UPDATE OS_URUN U
   SET U.T_SON_ALIS = (SELECT D.T_BIRIM_FIYAT FROM OS_FATURADETAY D
                         JOIN OS_FATURA F ON F.T_HESAPID = D.T_HESAPID AND F.T_FATURAID = D.T_FATURAID
                        WHERE D.T_HESAPID = U.T_HESAPID AND D.T_URUNID = U.T_URUNID AND F.T_TUR = 0
                        ORDER BY F.T_FATURATAR DESC, F.T_FATURAID DESC LIMIT 1),
       U.T_SON_SATIS = (SELECT D.T_BIRIM_FIYAT FROM OS_FATURADETAY D
                          JOIN OS_FATURA F ON F.T_HESAPID = D.T_HESAPID AND F.T_FATURAID = D.T_FATURAID
                         WHERE D.T_HESAPID = U.T_HESAPID AND D.T_URUNID = U.T_URUNID AND F.T_TUR = 1
                         ORDER BY F.T_FATURATAR DESC, F.T_FATURAID DESC LIMIT 1)
 WHERE U.T_HESAPID = @H;
