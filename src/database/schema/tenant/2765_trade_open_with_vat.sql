-- A trade's stored open amount counts its VAT: amount + VAT - paid, NULL when nothing is open.
UPDATE CompanyTrade
SET DelayAmt = CASE WHEN COALESCE(TAmt, 0) + COALESCE(TVAmt, 0) - COALESCE(InAmt, 0) = 0 THEN NULL
                    ELSE COALESCE(TAmt, 0) + COALESCE(TVAmt, 0) - COALESCE(InAmt, 0) END;
