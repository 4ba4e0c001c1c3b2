-- The notice board and the free board. Post numbers are the highest number
-- in the table plus one, so they are plain keys.

CREATE TABLE Board_Notice (
  G_Id INTEGER NOT NULL PRIMARY KEY,
  AgentCd INTEGER,
  AdminCd INTEGER,
  Email VARCHAR(100),
  Subject VARCHAR(128) NOT NULL,
  Contents TEXT,
  FileNm VARCHAR(255),
  FileSize BIGINT,
  IP_Addr VARCHAR(50),
  ServerFileNm VARCHAR(500),
  ReadCnt INTEGER NOT NULL DEFAULT 0,
  DownCnt INTEGER NOT NULL DEFAULT 0,
  RegDt VARCHAR(19) NOT NULL,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_Board_Notice_RegDt ON Board_Notice (RegDt);

-- G_Id is the G_Key of the thread's first post.
CREATE TABLE Board_Board1 (
  G_Key INTEGER NOT NULL PRIMARY KEY,
  G_Id INTEGER NOT NULL,
  G_Step INTEGER NOT NULL DEFAULT 1,
  G_Depth INTEGER NOT NULL DEFAULT 0,
  AgentCd INTEGER,
  AdminCd INTEGER,
  Email VARCHAR(100),
  Subject VARCHAR(128) NOT NULL,
  Contents TEXT,
  FileNm VARCHAR(255),
  FileSize BIGINT,
  IP_Addr VARCHAR(50),
  ServerFileNm VARCHAR(500),
  ReadCnt INTEGER NOT NULL DEFAULT 0,
  DownCnt INTEGER NOT NULL DEFAULT 0,
  RegDt VARCHAR(19) NOT NULL,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_Board_Board1_Thread ON Board_Board1 (G_Id, G_Step);
CREATE INDEX IX_Board_Board1_RegDt ON Board_Board1 (RegDt);
