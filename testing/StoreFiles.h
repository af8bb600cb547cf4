#pragma once
// Store files below the typed calls, for tests: a file built from an SQL script (the committed
// fixtures), raw statements and queries on a connection of their own (as another tool would
// open the file), and a file's bytes.
#include <string>

namespace xs::testing {

// The path of a file in testing/fixtures.
std::string FixturePath(const std::string& name);

// Runs an SQL script (such as a fixture read whole) on the file, making it if missing; false with
// the engine's message in *error.
bool ExecSql(const std::string& path, const std::string& sql, std::string* error = nullptr);
// The first column of the first row as text ("" for none or a Null).
std::string QueryText(const std::string& path, const std::string& sql);

std::string ReadBytes(const std::string& path);

}  // namespace xs::testing
