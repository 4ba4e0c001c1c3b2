-- The web-service sender's one account row; the settings dialog fills it.
INSERT INTO SMSSetup (SetupNo, SMSAuto1, SMSAuto2) VALUES (1, '0', '0') ON CONFLICT DO NOTHING;
