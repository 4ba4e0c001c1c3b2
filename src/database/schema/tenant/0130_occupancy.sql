-- Work-schedule entries of the calendar.

CREATE TABLE DaysMonth (
    MonthID {{identity}},
    -- dates and times are compared as text, so always "YYYY-MM-DD" and "hh:mm"
    MonthDt VARCHAR(10) NOT NULL,
    MonthTime VARCHAR(5),
    -- '0' seen by all users, '1' only by its owner
    MonthType CHAR(1) NOT NULL DEFAULT '0',
    SubJect VARCHAR(50),
    MContent VARCHAR(255),
    MResult VARCHAR(255),
    KnewType CHAR(1) NOT NULL DEFAULT '0',
    AdminCd INTEGER
);

CREATE INDEX IX_DaysMonth_MonthDt ON DaysMonth (MonthDt, MonthTime);
