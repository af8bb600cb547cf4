/*
 * Every text keeps its numbered gaps, so a message is built by filling them in order. Messages
 * that name a place in the file give a line and a column, and texts that say where a field lives
 * are put into the field messages as %1. "MustBe" texts describe the allowed values and fill the
 * "must be" slot of a field message.
 */
#pragma once
// Texts of macro files: what is wrong with a file "导入" reads or a macro "导出" cannot write, for a
// message box. %1, %2 … are filled in by FillText; a quoted value is shown as JSON, cut short.
namespace xs::texts {

// The file as a whole.
inline constexpr char kMacroFileNotFound[] = "找不到文件“%1”";
inline constexpr char kMacroFileUnreadable[] = "无法读取文件“%1”：%2";
// Both gaps are sizes, worded by one of the two size texts below: a byte count or a count of
// mebibytes.
inline constexpr char kMacroFileTooLarge[] = "文件太大（%1），宏文件最大为%2";
inline constexpr char kMacroFileEmpty[] = "文件是空的，不是宏文件";
// The line and column count from 1, and the column counts characters rather than bytes, as
// LineColumn does.
inline constexpr char kMacroFileSyntax[] = "文件不是有效的JSON：第%1行第%2列有语法错误";
inline constexpr char kMacroFileTruncated[] = "文件不完整：在第%1行第%2列意外结束";
// The place is that of the first byte that begins no well-formed UTF-8 character.
inline constexpr char kMacroFileNotUtf8[] = "文件不是UTF-8编码：第%1行第%2列有无效的字符";
inline constexpr char kMacroFileNumberOverflow[] = "文件第%1行第%2列的数值太大";
inline constexpr char kMacroFileTooDeep[] = "文件的嵌套层次太深，不是宏文件";
inline constexpr char kMacroFileNotObject[] = "不是宏文件：文件内容应是一个JSON对象";
inline constexpr char kMacroFileNoFormat[] = "不是宏文件：缺少“format”（应为\"xingsuo-macro\"）";
// %1 is the value the file has for "format", quoted as JSON.
inline constexpr char kMacroFileOtherFormat[] = "不是宏文件：“format”是%1，应为\"xingsuo-macro\"";
inline constexpr char kMacroFileNoVersion[] = "宏文件缺少“version”";
inline constexpr char kMacroFileBadVersion[] = "宏文件的“version”必须是整数1，而不是%1";
// %1 is the file's version and %2 the highest version this build reads.
inline constexpr char kMacroFileNewerVersion[] =
    "宏文件的版本是%1，这个版本的星梭只能读取版本%2的宏文件，请升级星梭后再导入";
// %1 is the row limit.
inline constexpr char kMacroFileTooManyRows[] = "宏文件的操作超过了%1条的上限";
inline constexpr char kMacroFileOutOfMemory[] = "内存不足，无法处理这个宏文件";
inline constexpr char kMacroFileBytes[] = "%1字节";
inline constexpr char kMacroFileMebibytes[] = "%1 MiB";

// Where a field is: the file's top level, its settings, or a row counted from 1.
inline constexpr char kMacroFileWhereFile[] = "宏文件";
inline constexpr char kMacroFileWhereSettings[] = "宏文件的设置（settings）";
inline constexpr char kMacroFileWhereRow[] = "第%1条操作";

// One field (%1 where, %2 the key).
inline constexpr char kMacroFileFieldMissing[] = "%1缺少“%2”";
inline constexpr char kMacroFileFieldUnknown[] = "%1有未知的键“%2”";
inline constexpr char kMacroFileFieldTwice[] = "%1的“%2”出现了不止一次";
inline constexpr char kMacroFileFieldMustBe[] = "%1的“%2”必须是%3，而不是%4";  // %3 what it must be, %4 what it is
// %2 is the position of the code within "codes", %3 what it must be and %4 what it is.
inline constexpr char kMacroFileCodeMustBe[] = "%1的“codes”中第%2个按键代码必须是%3，而不是%4";
inline constexpr char kMacroFileRowMustBeObject[] = "%1必须是JSON对象，而不是%2";
// %2 is the row's kind as the file gives it, and %3 lists the kinds this build knows.
inline constexpr char kMacroFileRowUnknownKind[] = "%1的类型%2无法识别（这个版本的星梭认识%3），请升级星梭后再导入";

// What a field must be.
inline constexpr char kMacroFileMustBeInt32[] = "-2147483648到2147483647之间的整数";
inline constexpr char kMacroFileMustBePositive[] = "1到2147483647之间的整数";
inline constexpr char kMacroFileMustBeNonNegative[] = "0到2147483647之间的整数";
// Any 32-bit integer except 0.
inline constexpr char kMacroFileMustBeKeyCode[] = "不为0的整数（-2147483648到2147483647）";
inline constexpr char kMacroFileMustBeSpeed[] = "0.1到10之间的数";
inline constexpr char kMacroFileMustBeHotKey[] = "形如 \"Ctrl+Shift+F9\" 的热键";
inline constexpr char kMacroFileMustBeSchedule[] =
    "形如 {\"once\": \"2026-12-24 08:00:00\"}、{\"daily\": \"08:00:00\"} 或 {\"everyMinutes\": 15}（1到10080）的定时";
// Zero is excluded because it would move nothing.
inline constexpr char kMacroFileMustBeNotches[] = "-100到100之间、不为0的整数";
inline constexpr char kMacroFileMustBeRowText[] = "1到1000个字符的文本";
inline constexpr char kMacroFileMustBeBool[] = "true或false";
// The whole unsigned 64-bit range.
inline constexpr char kMacroFileMustBeSeed[] = "0到18446744073709551615之间的整数";
inline constexpr char kMacroFileMustBeText[] = "文本";
inline constexpr char kMacroFileMustBeProcess[] = "1到50个字符的进程名";
inline constexpr char kMacroFileMustBeCodes[] = "1到3个按键代码的列表";
inline constexpr char kMacroFileMustBeRows[] = "操作的列表";
inline constexpr char kMacroFileMustBeObject[] = "JSON对象";
// The fields of wait rows.
inline constexpr char kMacroFileMustBeLabel[] = "1到20个字符、不含控制字符、两端无空格的标签";
// Used as the "must be" part when a wait row has "to" without a jump on timeout.
inline constexpr char kMacroFileMustBeNoTo[] = "不存在的键（只有“onTimeout”为\"jump\"时才有“to”）";
// 0 means the row jumps every time it is reached.
inline constexpr char kMacroFileMustBeJumpTimes[] = "0到1000000之间的整数（0表示每次都跳转）";
inline constexpr char kMacroFileMustBeMacroName[] = "1到50个字符的宏名称";
// Labels across the file's rows (%1, %3 rows counted from 1; %2 a label as JSON).
inline constexpr char kMacroFileLabelTwice[] = "第%1条操作的“label”%2与第%3条操作的标签相同（标签不区分大小写）";
// %2 is the label as JSON, and no row carries it.
inline constexpr char kMacroFileLabelMissing[] = "第%1条操作的“to”是%2，但没有操作带这个标签（“label”）";
inline constexpr char kMacroFileMustBeTitle[] = "0到50个字符的文本";
inline constexpr char kMacroFileMustBeTimeout[] = "1到86400000之间的整数（毫秒）";
inline constexpr char kMacroFileMustBeColor[] = "形如 \"#FF0000\" 的颜色（#RRGGBB）";
inline constexpr char kMacroFileMustBeTolerance[] = "0到255之间的整数";
inline constexpr char kMacroFileMustBeMinMatch[] = "50到100之间的整数（百分比）";
inline constexpr char kMacroFileMustBeBase64[] = "Base64编码的PNG文件（标准字母表，以=补齐，不换行）";
inline constexpr char kMacroFileMustBePng[] = "PNG文件的Base64编码";
// %1×%2 is the size of the row's image, which sets the region's least width and height.
inline constexpr char kMacroFileMustBeRegion[] =
    "形如 {\"x\": 0, \"y\": 0, \"w\": 800, \"h\": 600} 的区域，宽和高不小于图像的%1×%2";
// %2×%3 is the image's size in pixels.
inline constexpr char kMacroFileImageSize[] = "%1的“png”图像是%2×%3像素，图像必须在1×1到512×512像素之间";
inline constexpr char kMacroFileOneOfSeparator[] = "、";
// Pieces for joining a list of choices: the separator goes between items, and the last word goes
// before the final one.
inline constexpr char kMacroFileOneOfLast[] = "或";

// The name.
inline constexpr char kMacroNameEmpty[] = "宏名称不能为空";
// %1 is the limit and %2 the name's current length in characters.
inline constexpr char kMacroNameTooLong[] = "宏名称不能超过%1个字符（现有%2个）";
inline constexpr char kMacroNameControl[] = "宏名称不能包含换行等控制字符";
inline constexpr char kMacroNameNotUtf8[] = "宏名称不是有效的UTF-8文本";

// A macro "导出" cannot write (%1 the row counted from 1).
inline constexpr char kMacroExportRefused[] = "无法导出：%1";
inline constexpr char kMacroExportWhereSettings[] = "宏的设置（settings）";
inline constexpr char kMacroExportTooManyRows[] = "宏有%1条操作，超过了宏文件%2条的上限";
// %1 and %2 are sizes worded as above.
inline constexpr char kMacroExportTooLarge[] = "宏文件会有%1，超过了宏文件%2的上限";
inline constexpr char kMacroExportUnknownKind[] = "第%1条操作的类型“%2”无法写入宏文件";
inline constexpr char kMacroExportNotNumber[] = "第%1条操作的%2“%3”不是整数";
// %2 is a column name from the list below, %3 the stored value, and %4 the choices allowed.
inline constexpr char kMacroExportNotChoice[] = "第%1条操作的%2“%3”不是%4";
inline constexpr char kMacroExportNoProcess[] = "第%1条操作的参数一“%2”不是1到50个字符的进程名";
inline constexpr char kMacroExportNoText[] = "第%1条操作（输入文本）的参数一是空的，没有要输入的文本";
inline constexpr char kMacroExportNoKey[] = "第%1条操作没有按键代码（参数一到参数三都为空或0）";
inline constexpr char kMacroExportWriteFailed[] = "无法写入文件“%1”：%2";
inline constexpr char kMacroExportReplaceFailed[] = "无法保存文件“%1”：%2";
inline constexpr char kMacroExportNotUtf8[] = "第%1条操作的%2不是有效的UTF-8文本";
// %2 is the row's kind; %3 to %8 follow the list's columns X, Y, parameters one to three, then
// delay.
inline constexpr char kMacroExportBadWait[] =
    "第%1条操作（%2）不是可以播放的等待：坐标X“%3”，坐标Y“%4”，参数一“%5”，参数二“%6”，参数三“%7”，延迟“%8”";
inline constexpr char kMacroExportBadJump[] = "第%1条操作（跳转）不是可以播放的跳转：参数一“%2”，参数二“%3”";
inline constexpr char kMacroExportNoImage[] = "第%1条操作（等待图像）没有可读的PNG图像";

// The list's column names, which name the store's fields in those messages.
inline constexpr char kMacroFileColumnX[] = "坐标X";
inline constexpr char kMacroFileColumnY[] = "坐标Y";
inline constexpr char kMacroFileColumnParam1[] = "参数一";
inline constexpr char kMacroFileColumnParam2[] = "参数二";
inline constexpr char kMacroFileColumnParam3[] = "参数三";
inline constexpr char kMacroFileColumnLabel[] = "标签";
inline constexpr char kMacroFileColumnDelay[] = "延迟";

}  // namespace xs::texts
