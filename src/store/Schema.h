#pragma once
// The store's tables, defaults and first rows: what a new store file is made of, and the chain of
// steps that brings a file of an older version up to the one this program uses.
namespace xs::schema {

// Our files are marked with PRAGMA application_id and carry their version in PRAGMA user_version.
// A new file is made at the template's version and then upgraded like any older file, so every
// file reaches the current version by the same steps.
inline constexpr int kTemplateVersion = 1;
inline constexpr int kUserVersion = 6;

// Column names keep the store's own Chinese names. Numbers are 32-bit (CHECK), texts are limited
// to their column lengths in characters, IDs are never reused (AUTOINCREMENT), process names
// compare without regard to case, and the yes/no flag is 0 or 1.
inline constexpr char kCreate[] = R"sql(
CREATE TABLE 运行时间 (
  编号 INTEGER PRIMARY KEY AUTOINCREMENT,
  运行时间 INTEGER NOT NULL DEFAULT 0 CHECK (运行时间 BETWEEN -2147483648 AND 2147483647)
);
CREATE TABLE 数据存放 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  类型 TEXT CHECK (length(类型) <= 255),
  坐标X INTEGER NOT NULL DEFAULT 0 CHECK (坐标X BETWEEN -2147483648 AND 2147483647),
  坐标Y INTEGER NOT NULL DEFAULT 0 CHECK (坐标Y BETWEEN -2147483648 AND 2147483647),
  参数一 TEXT CHECK (length(参数一) <= 50),
  参数二 TEXT CHECK (length(参数二) <= 50),
  参数三 TEXT CHECK (length(参数三) <= 50),
  延迟 INTEGER NOT NULL DEFAULT 0 CHECK (延迟 BETWEEN -2147483648 AND 2147483647)
);
CREATE TABLE 进程位置 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  进程名 TEXT COLLATE NOCASE CHECK (length(进程名) <= 50),
  坐标X TEXT CHECK (length(坐标X) <= 50),
  坐标Y TEXT CHECK (length(坐标Y) <= 50)
);
CREATE INDEX 进程位置_进程名 ON 进程位置 (进程名);
CREATE TABLE 代码运行次数 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  运行次数 INTEGER NOT NULL DEFAULT 0 CHECK (运行次数 BETWEEN -2147483648 AND 2147483647),
  是否循环 INTEGER NOT NULL DEFAULT 0 CHECK (是否循环 IN (0, 1))
);
INSERT INTO 运行时间 (编号, 运行时间) VALUES (1, 20001);
INSERT INTO 进程位置 (ID, 进程名, 坐标X, 坐标Y) VALUES (1, 'QQ.exe', '110', '1530');
INSERT INTO 代码运行次数 (ID, 运行次数, 是否循环) VALUES (1, 10, 1);
)sql";

// Version 2: several named macros.
// - 宏 lists them. Macro 1 is the first one, "默认宏": its loop interval, mode and count stay in
//   运行时间 and 代码运行次数 (its own three columns here are unused), so a tool that edits those
//   tables as before still sets them. Every other macro keeps all its settings here.
// - Each row of 数据存放 names its macro and its place. A row inserted with only the older columns
//   belongs to macro 1 and has no place; rows without a place come after the placed ones of their
//   macro, in ID order (so appending needs no place, and the old rows keep their ID order).
// - 选项 holds the program's own choices, such as the current macro.
inline constexpr char kToVersion2[] = R"sql(
CREATE TABLE 宏 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  名称 TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (length(名称) BETWEEN 1 AND 50),
  修改时间 TEXT NOT NULL DEFAULT '' CHECK (length(修改时间) <= 50),
  循环时间 INTEGER NOT NULL DEFAULT 20001 CHECK (循环时间 BETWEEN -2147483648 AND 2147483647),
  是否循环 INTEGER NOT NULL DEFAULT 1 CHECK (是否循环 IN (0, 1)),
  运行次数 INTEGER NOT NULL DEFAULT 10 CHECK (运行次数 BETWEEN -2147483648 AND 2147483647),
  移动点击停顿 INTEGER NOT NULL DEFAULT 500 CHECK (移动点击停顿 BETWEEN 0 AND 2147483647),
  速度 REAL NOT NULL DEFAULT 1.0 CHECK (速度 BETWEEN 0.1 AND 10),
  时间抖动 INTEGER NOT NULL DEFAULT 0 CHECK (时间抖动 BETWEEN 0 AND 2147483647),
  位置抖动 INTEGER NOT NULL DEFAULT 0 CHECK (位置抖动 BETWEEN 0 AND 2147483647),
  移动即停 INTEGER NOT NULL DEFAULT 0 CHECK (移动即停 IN (0, 1)),
  随机种子 TEXT CHECK (随机种子 IS NULL OR length(随机种子) BETWEEN 1 AND 20)
);
INSERT INTO 宏 (ID, 名称) VALUES (1, '默认宏');
ALTER TABLE 数据存放 ADD COLUMN 宏 INTEGER NOT NULL DEFAULT 1;
ALTER TABLE 数据存放 ADD COLUMN 顺序 INTEGER;
CREATE INDEX 数据存放_宏 ON 数据存放 (宏, 顺序);
CREATE TABLE 选项 (
  名称 TEXT PRIMARY KEY,
  值
);
INSERT INTO 选项 (名称, 值) VALUES ('当前宏', 1);
)sql";

// Version 3: a "输入文本" row keeps its whole text (up to 1000 characters) in 参数一; every other
// row keeps the 50 of before. A CHECK cannot be changed in place, so 数据存放 is made again with
// every row, ID and the next ID as they were.
inline constexpr char kToVersion3[] = R"sql(
ALTER TABLE 数据存放 RENAME TO 数据存放_旧;
CREATE TABLE 数据存放 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  类型 TEXT CHECK (length(类型) <= 255),
  坐标X INTEGER NOT NULL DEFAULT 0 CHECK (坐标X BETWEEN -2147483648 AND 2147483647),
  坐标Y INTEGER NOT NULL DEFAULT 0 CHECK (坐标Y BETWEEN -2147483648 AND 2147483647),
  参数一 TEXT CHECK (length(参数一) <= 50 OR (类型 = '输入文本' AND length(参数一) <= 1000)),
  参数二 TEXT CHECK (length(参数二) <= 50),
  参数三 TEXT CHECK (length(参数三) <= 50),
  延迟 INTEGER NOT NULL DEFAULT 0 CHECK (延迟 BETWEEN -2147483648 AND 2147483647),
  宏 INTEGER NOT NULL DEFAULT 1,
  顺序 INTEGER
);
INSERT INTO 数据存放 (ID, 类型, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟, 宏, 顺序)
  SELECT ID, 类型, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟, 宏, 顺序 FROM 数据存放_旧;
DELETE FROM sqlite_sequence WHERE name = '数据存放';
INSERT INTO sqlite_sequence (name, seq) SELECT '数据存放', seq FROM sqlite_sequence WHERE name = '数据存放_旧';
DROP TABLE 数据存放_旧;
CREATE INDEX 数据存放_宏 ON 数据存放 (宏, 顺序);
)sql";

// Version 4: a macro may have its own play key and a timed start.
// - 播放热键: the key's code in the low byte, its modifiers (Shift 1, Ctrl 2, Alt 4) in the next;
//   0 for none.
// - 定时方式: 0 none, 1 once at 定时 ("2026-12-24 08:00:00"), 2 daily at 定时 ("08:00:00"),
//   3 every 定时 minutes counted from midnight ("15"); 定时启用 switches it on.
inline constexpr char kToVersion4[] = R"sql(
ALTER TABLE 宏 ADD COLUMN 播放热键 INTEGER NOT NULL DEFAULT 0 CHECK (播放热键 BETWEEN 0 AND 65535);
ALTER TABLE 宏 ADD COLUMN 定时方式 INTEGER NOT NULL DEFAULT 0 CHECK (定时方式 BETWEEN 0 AND 3);
ALTER TABLE 宏 ADD COLUMN 定时 TEXT NOT NULL DEFAULT '' CHECK (length(定时) <= 19);
ALTER TABLE 宏 ADD COLUMN 定时启用 INTEGER NOT NULL DEFAULT 0 CHECK (定时启用 IN (0, 1));
)sql";

// Version 5: the picture of an "等待图像" row, the bytes of a PNG file, in a table of its own keyed
// by the row's ID: reading a macro's rows for the list never reads a picture. A picture goes with
// its row however the row is deleted (alone, with its macro's rows, with its macro); IDs are never
// reused, so a picture never passes to another row. A later step that makes 数据存放 again (as
// version 3 did) must make the trigger again too.
inline constexpr char kToVersion5[] = R"sql(
CREATE TABLE 图像 (
  ID INTEGER PRIMARY KEY,
  PNG BLOB NOT NULL CHECK (typeof(PNG) = 'blob' AND length(PNG) > 0)
);
CREATE TRIGGER 图像_随行删除 AFTER DELETE ON 数据存放 BEGIN
  DELETE FROM 图像 WHERE ID = OLD.ID;
END;
)sql";

// Version 6: a row may carry a label (标签), the name that jumps go to: 1 to 20 characters, unique
// within its macro without regard to case (a partial index: rows without one are many). A copy of
// a row takes no label. Added in place: every row, its ID and the next ID stay as they were.
inline constexpr char kToVersion6[] = R"sql(
ALTER TABLE 数据存放 ADD COLUMN 标签 TEXT CHECK (标签 IS NULL OR length(标签) BETWEEN 1 AND 20);
CREATE UNIQUE INDEX 数据存放_标签 ON 数据存放 (宏, 标签 COLLATE NOCASE) WHERE 标签 IS NOT NULL;
)sql";

// The upgrade chain: the step from version `from` to `from + 1`. Later versions add their step
// here and raise kUserVersion.
struct UpgradeStep {
  int from;
  const char* sql;
};
inline constexpr UpgradeStep kUpgrades[] = {
    {1, kToVersion2},
    {2, kToVersion3},
    {3, kToVersion4},
    {4, kToVersion5},
    {5, kToVersion6},
};

}  // namespace xs::schema
