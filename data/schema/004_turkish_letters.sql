-- Texts compare the way Turkish readers do: İ = i and I = ı while ı ≠ i, ç ≠ c,
-- ğ ≠ g, ö ≠ o, ş ≠ s, ü ≠ u; a circumflex does not count (â = a) and a trailing
-- blank does. The accent-sensitive collation took the dot of İ for an accent,
-- so "KARADENİZ" and "Karadeniz" were two names. Mail addresses and password
-- digests stay binary.
--
-- Names that were two names before may be one name now. Such an account is
-- not changed behind its owner's back: the upgrade stops here, before any
-- table is touched, naming the first such pair, and the version stays
-- unrecorded. Rename one of them and run the installation again. Each later
-- statement converts one table whole or not at all, and running the file
-- again over converted tables changes nothing.
BEGIN NOT ATOMIC
  DECLARE clash VARCHAR(200) DEFAULT NULL
  ; SET clash = (SELECT CONCAT('firma adı "', LEFT(MIN(T_FIRMA_ADI), 60), '", hesap ', T_HESAPID)
                   FROM OS_FIRMA
                  GROUP BY T_HESAPID, T_FIRMA_ADI COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci
                 HAVING COUNT(*) > 1 LIMIT 1)
  ; IF clash IS NULL THEN
      SET clash = (SELECT CONCAT('ürün adı "', LEFT(MIN(T_URUN_ADI), 60), '", hesap ', T_HESAPID)
                     FROM OS_URUN
                    GROUP BY T_HESAPID, T_URUN_ADI COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci
                   HAVING COUNT(*) > 1 LIMIT 1)
  ; END IF
  ; IF clash IS NOT NULL THEN
      SET clash = CONCAT('Aynı sayılan adlar var (', clash, '); birinin adını değiştirip kurulumu yineleyin.')
  ; SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = clash
  ; END IF
; END;

-- Tables without text columns only take the new default for columns to come;
-- the balance view has no text column and stays as it is.
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;

-- The user table column by column: a conversion of the whole table would take
-- the mail address and the digest along.
ALTER TABLE OS_KULLANICI DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci,
  MODIFY T_ADISOYADI VARCHAR(120) COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci NULL,
  MODIFY T_TELNO VARCHAR(30) COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci NULL,
  MODIFY T_RENK_GELIR VARCHAR(30) COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci NULL,
  MODIFY T_RENK_GIDER VARCHAR(30) COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci NULL,
  MODIFY T_RENK_PASIF VARCHAR(30) COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci NULL;
ALTER TABLE OS_HESAP CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_KULLANICI_HESAP CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_KULLANICI_GIRIS CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_GENELKOD CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_FORMLAR CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE DOVRA_MODUL_VERSIYON CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_DUYURU CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_DUYURU_USER DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_HESAP_LISANS_SMS DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_SMS_LOG DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_FIRMA CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_URUN CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_FATURA CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_FATURADETAY CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE OS_ODEME CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
ALTER TABLE DB_SCHEMA_VERSION DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci;
