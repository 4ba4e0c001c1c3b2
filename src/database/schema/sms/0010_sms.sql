-- The hosted SMS database: the licensees' accounts and the send queue.

-- One row per licensee, made by the vendor; OrgCode is the owner
-- registration number without dashes.
CREATE TABLE SMSSetup (
  OrgCode VARCHAR(13) NOT NULL PRIMARY KEY,
  CustNm VARCHAR(50),
  RepreNm VARCHAR(50),
  TelNo VARCHAR(15),
  FaxNo VARCHAR(15),
  -- the account's unit value, sent back with every queued message
  SUnit INTEGER NOT NULL DEFAULT 0
);

-- Every queued message, kept after it went out: the send lists, the
-- detail and the monthly sums read it.
CREATE TABLE SMSTran (
  tran_pr {{identity}},
  tran_id VARCHAR(13) NOT NULL,
  tran_phone VARCHAR(15) NOT NULL,
  tran_callback VARCHAR(15),
  tran_msg VARCHAR(160),
  -- when it is to go: the reserved time, or the time it was queued
  tran_date VARCHAR(19) NOT NULL,
  -- "1" waiting (a reservation can still be cancelled), "2" sending, "3" done
  tran_status CHAR(1) NOT NULL DEFAULT '1',
  -- the carrier's result once done; "0" delivered
  tran_rslt VARCHAR(4),
  tran_rsltdate VARCHAR(19),
  tran_etc1 VARCHAR(64),
  tran_etc2 VARCHAR(16),
  tran_etc3 VARCHAR(16),
  tran_regdate VARCHAR(19) NOT NULL
);

CREATE INDEX IX_SMSTran_Owner ON SMSTran (tran_id, tran_date);
CREATE INDEX IX_SMSTran_Status ON SMSTran (tran_status, tran_date);
