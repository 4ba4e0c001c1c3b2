-- Rights module of the rental schedule calendar.
INSERT INTO AdminModule (ModuleCd, GroupNm, SubGroupNm) VALUES ('D0010', '보조서비스', '렌탈일정') ON CONFLICT DO NOTHING;
