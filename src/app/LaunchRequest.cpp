/*
 * Turns a start's arguments into a LaunchRequest or a refusal that ends with the usage text. It
 * also encodes a request as the one text the copies pass between them, decodes that text back, and
 * turns the running copy's reply into an exit code and a refusal message. ParseLaunchArgs and
 * DecodeLaunchRequest both demand a count above 0 and a non-empty name, so any request that parses
 * reads back unchanged through EncodeLaunchRequest and then DecodeLaunchRequest.
 */
#include "app/LaunchRequest.h"

#include "app/Texts.h"
#include "util/TextToInt.h"

namespace xs {
namespace {

// The reason comes first and the usage follows after a newline, so a caller that checks how the
// error starts sees the reason.
LaunchArgs Refused(std::string why) { return {std::nullopt, why + "\n" + texts::kLaunchUsage}; }

}  // namespace

LaunchArgs ParseLaunchArgs(const std::vector<std::string>& args) {
  // No arguments at all is a Show request with no error; one or more arguments always mean Play.
  if (args.empty()) return {LaunchRequest{}, {}};
  LaunchRequest request;
  request.kind = LaunchRequest::Kind::Play;
  bool named = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    // The named and count guards make a repeated flag fall through to the unknown-argument
    // refusal, e.g. "--play a --play b" is refused naming "--play".
    if (arg == "--play" && !named) {
      if (!hasValue || args[i + 1].empty()) return Refused(texts::kLaunchNoName);
      request.name = args[++i];
      named = true;
    } else if (arg == "--count" && !request.count) {
      // A trailing "--count" with nothing after it gives nullopt here and is refused like a bad
      // number.
      const auto n = hasValue ? ParseInt32(args[i + 1]) : std::nullopt;
      if (!n || *n <= 0) return Refused(texts::kLaunchBadCount);
      request.count = *n;
      ++i;
    } else {
      return Refused(texts::kLaunchUnknownArgPrefix + arg);
    }
  }
  if (!named) return Refused(texts::kLaunchNoName);
  return {request, {}};
}

// "show", or "play", the count (empty for none) and the name, one per line: the name comes last,
// so any text it holds reads back whole.
std::string EncodeLaunchRequest(const LaunchRequest& request) {
  if (request.kind == LaunchRequest::Kind::Show) return "show";
  // E.g. count 3 and name "x" give "play\n3\nx"; with no count the middle line is empty:
  // "play\n\nx".
  return "play\n" + (request.count ? IntToText(*request.count) : std::string()) + "\n" + request.name;
}

std::optional<LaunchRequest> DecodeLaunchRequest(std::string_view text) {
  if (text == "show") return LaunchRequest{};
  constexpr std::string_view kPlay = "play\n";
  if (text.substr(0, kPlay.size()) != kPlay) return std::nullopt;
  text.remove_prefix(kPlay.size());
  // Only the first newline after "play\n" splits; everything after it is the name, newlines
  // included.
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  LaunchRequest request;
  request.kind = LaunchRequest::Kind::Play;
  if (end > 0) {
    const auto n = ParseInt32(text.substr(0, end));
    if (!n || *n <= 0) return std::nullopt;
    request.count = *n;
  }
  request.name = std::string(text.substr(end + 1));
  if (request.name.empty()) return std::nullopt;
  return request;
}

int ExitCodeOf(LaunchReply reply) { return reply == LaunchReply::Shown || reply == LaunchReply::Playing ? 0 : 1; }

std::string LaunchRefusalText(LaunchReply reply, std::string_view name) {
  const std::string quoted = std::string("“") + std::string(name) + "”";
  switch (reply) {
    case LaunchReply::Shown:
    case LaunchReply::Playing: return {};
    case LaunchReply::UnknownName: return texts::kLaunchUnknownName + quoted;
    case LaunchReply::Busy: return texts::kLaunchBusyPrefix + quoted + texts::kLaunchNotStarted;
    case LaunchReply::BadSettings: return texts::kLaunchBadSettingsPrefix + quoted + texts::kLaunchBadSettingsSuffix;
    case LaunchReply::NotReady: return texts::kLaunchNotReady;
  }
  // Reached only for a value outside the listed replies, which then gets empty text.
  return {};
}

}  // namespace xs
