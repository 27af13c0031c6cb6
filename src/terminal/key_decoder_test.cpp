/*
 * Checks that terminal byte streams decode to the expected key words and answer counts, using
 * invented arrival times instead of real waiting. Two drivers feed a fresh decoder and drain its
 * type-ahead. DecodeWithAnswers calls Expire before each Feed, as a reader that keeps up would, so
 * waits can run out between arrivals. DecodeReadLate calls Expire only at the end, as a reader
 * that falls behind would, so late bytes still join what is pending. Most tests are tables run
 * through the first driver; the split tests cut one stream at many places and expect the same
 * result.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pc/key_source.h"

namespace terminal {
namespace {

using pc::KeyWord;

// An extended key has a zero character byte and is told apart by its scan code alone, so Ext(72)
// is cursor up.
uint16_t Ext(uint8_t scan_code) {
  return KeyWord(scan_code, 0);
}

// Bytes as they arrive, `at` milliseconds after the start.
struct Arrival {
  std::string bytes;
  int64_t at = 0;
};

struct DecoderCase {
  std::string_view name;
  std::vector<Arrival> input;
  // In the order typed; an empty list means that the input must be swallowed without a trace.
  std::vector<uint16_t> keys;  // after every wait has run out
};

struct Decoded {
  std::vector<uint16_t> keys;
  int answers = 0;
};

// Leaves the queue empty, so a second call returns only keys pushed since the first.
std::vector<uint16_t> TakeAll(pc::TypeAhead& queue) {
  std::vector<uint16_t> keys;
  while (!queue.Empty()) keys.push_back(queue.Pop().key);
  return keys;
}

// The terminal held nothing until each arrival, so a reader looking meanwhile saw every wait
// run out.
Decoded DecodeWithAnswers(const std::vector<Arrival>& input) {
  KeyDecoder decoder;
  pc::TypeAhead queue;
  Decoded decoded;
  // Arrivals must be listed in rising time order, since this clock simply takes each arrival's
  // time.
  int64_t last = 0;
  for (const Arrival& arrival : input) {
    last = arrival.at * kMillisecond;
    // Must come before Feed: with Esc at 0 and x at 30 ms, the 25 ms wait has run out, so Esc is
    // delivered alone and x stays a plain letter. Fed first, x would join the pending Esc as
    // Alt+x.
    decoder.Expire(last, queue);
    const auto* data = reinterpret_cast<const uint8_t*>(arrival.bytes.data());
    // The length comes from the string, not from a terminator, so a zero byte reaches the decoder
    // too.
    decoder.Feed(std::span<const uint8_t>(data, arrival.bytes.size()), last, queue);
    // TakeAnswers clears the decoder's count, so the sum counts each answer once.
    decoded.answers += decoder.TakeAnswers();
  }
  // Five seconds after the last arrival, well past the longest wait of 500 ms. One call is enough,
  // because a timed-out pass goes on until nothing is pending.
  decoder.Expire(last + 10 * kSequenceWait, queue);
  decoded.answers += decoder.TakeAnswers();
  decoded.keys = TakeAll(queue);
  return decoded;
}

std::vector<uint16_t> Decode(const std::vector<Arrival>& input) {
  return DecodeWithAnswers(input).keys;
}

// Each case gets its own decoder, so no pending byte or open function-digit window carries over
// from the case before.
void ExpectDecodes(const std::vector<DecoderCase>& cases) {
  for (const DecoderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.input), c.keys);
  }
}

TEST(KeyDecoderTest, OrdinaryKeysGiveTheirCharacterWithThePcScanCode) {
  // Ctrl+@ sends a zero byte, which needs the counted string constructor: a literal holding only
  // that byte would give an empty string.
  ExpectDecodes({
      {"letters and digits", {{"aZ7"}}, {KeyWord(30, 'a'), KeyWord(44, 'Z'), KeyWord(8, '7')}},
      {"Enter arrives as carriage return", {{"\r"}}, {KeyWord(28, 13)}},
      {"Backspace as DEL", {{"\x7f"}}, {KeyWord(14, 8)}},
      {"Backspace as BS", {{"\b"}}, {KeyWord(14, 8)}},
      {"Tab", {{"\t"}}, {KeyWord(15, 9)}},
      {"Ctrl+A and Ctrl+Z", {{"\x01\x1a"}}, {KeyWord(30, 1), KeyWord(44, 26)}},
      {"Ctrl+@ is extended key 3", {{std::string(1, '\0')}}, {Ext(3)}},
      {"space and punctuation", {{" ;?"}}, {KeyWord(57, ' '), KeyWord(39, ';'), KeyWord(53, '?')}},
  });
}

TEST(KeyDecoderTest, Utf8CharactersGiveTheirCodePage437Code) {
  // Literals are split where a hex escape precedes a hex digit, since the escape would otherwise
  // swallow the letter. A broken character loses only its own bytes: after a lone \xc3 the 'a' is
  // still a key. The truncated case waits 500 ms from the lead byte, so at 600 ms it has been
  // dropped before 'a' is read.
  ExpectDecodes({
      {"e acute", {{"\xc3\xa9"}}, {KeyWord(0, 0x82)}},
      {"diamond", {{"\xe2\x99\xa6"}}, {KeyWord(0, 0x04)}},
      {"box corner", {{"\xe2\x95\x94"}}, {KeyWord(0, 0xC9)}},
      {"no code page 437 form",
       {{"\xe2\x82\xac"
         "a"}},
       {KeyWord(30, 'a')}},
      {"split across reads", {{"\xe2\x99", 0}, {"\xa6", 200}}, {KeyWord(0, 0x04)}},
      {"truncated then dropped", {{"\xc3", 0}, {"a", 600}}, {KeyWord(30, 'a')}},
      {"broken by an ASCII byte",
       {{"\xc3"
         "a"}},
       {KeyWord(30, 'a')}},
      {"stray continuation byte",
       {{"\xa9"
         "b"}},
       {KeyWord(48, 'b')}},
      {"overlong form",
       {{"\xc0\xa1"
         "\xe0\x80\xa1"}},
       {}},
      {"four-byte character with no form", {{"\xf0\x9f\x98\x80"}}, {}},
  });
}

TEST(KeyDecoderTest, CursorAndEditingKeysInCsiAndSs3Forms) {
  // Different sequences must meet in one key word: Home comes as a letter final, as number 1 and
  // as number 7. Application keypad digits give the same words as the digits of the main row.
  ExpectDecodes({
      {"xterm arrows", {{"\x1b[A\x1b[B\x1b[C\x1b[D"}}, {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"application-mode arrows",
       {{"\x1bOA\x1bOB\x1bOC\x1bOD"}},
       {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"xterm Home and End", {{"\x1b[H\x1b[F\x1bOH\x1bOF"}}, {Ext(71), Ext(79), Ext(71), Ext(79)}},
      {"VT220 editing keys",
       {{"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~"}},
       {Ext(71), Ext(82), Ext(83), Ext(79), Ext(73), Ext(81)}},
      {"rxvt Home and End", {{"\x1b[7~\x1b[8~"}}, {Ext(71), Ext(79)}},
      {"keypad 5", {{"\x1b[E\x1b[G\x1bOE"}}, {Ext(76), Ext(76), Ext(76)}},
      {"Shift+Tab", {{"\x1b[Z"}}, {Ext(15)}},
      {"application keypad",
       {{"\x1bOq\x1bOp\x1bOM\x1bOk"}},
       {KeyWord(2, '1'), KeyWord(11, '0'), KeyWord(28, 13), KeyWord(13, '+')}},
  });
}

TEST(KeyDecoderTest, FunctionKeysOfEveryTerminalFamily) {
  // The numbered forms skip 16 and 22, so F6 is 17 and F11 is 23. In the Linux console form the
  // second bracket would itself pass for a final byte, and the letter after it would become a key,
  // if the decoder did not treat that pair specially.
  ExpectDecodes({
      {"SS3 F1-F4", {{"\x1bOP\x1bOQ\x1bOR\x1bOS"}}, {Ext(59), Ext(60), Ext(61), Ext(62)}},
      {"VT220 F1-F5",
       {{"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}},
       {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
      {"F6-F10",
       {{"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}},
       {Ext(64), Ext(65), Ext(66), Ext(67), Ext(68)}},
      {"F11 and F12", {{"\x1b[23~\x1b[24~"}}, {Ext(133), Ext(134)}},
      {"Linux console F1-F5",
       {{"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}},
       {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
  });
}

TEST(KeyDecoderTest, ModifiedKeysGiveThePcCodesWhereItHasThem) {
  // The second parameter is one plus a bit sum of Shift 1, Alt 2 and Ctrl 4, so 7 is Alt with Ctrl
  // and F5 gives the Alt code 108. A '$' is normally an intermediate byte; it ends a sequence only
  // straight after plain digits, as in the Shift+Insert case, which has no PC code and falls back
  // to Insert.
  ExpectDecodes({
      {"Shift, Ctrl, Alt+F1", {{"\x1b[1;2P\x1b[1;5P\x1b[1;3P"}}, {Ext(84), Ext(94), Ext(104)}},
      {"Shift, Ctrl, Alt+F10", {{"\x1b[21;2~\x1b[21;5~\x1b[21;3~"}}, {Ext(93), Ext(103), Ext(113)}},
      {"Alt wins over Ctrl", {{"\x1b[15;7~"}}, {Ext(108)}},
      {"older xterm SS3 modifier", {{"\x1bO2P\x1bO5R"}}, {Ext(84), Ext(96)}},
      {"Ctrl+cursor keys",
       {{"\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[6;5~\x1b[1;5H\x1b[5;5~"}},
       {Ext(115), Ext(116), Ext(117), Ext(118), Ext(119), Ext(132)}},
      {"no PC code: the key unmodified",
       {{"\x1b[1;2A\x1b[1;3B\x1b[3;5~\x1b[23;2~"}},
       {Ext(72), Ext(80), Ext(83), Ext(133)}},
      {"rxvt Ctrl and Shift finals",
       {{"\x1b[11^\x1b[7^\x1b[2$\x1b[d\x1bOd\x1bOc"}},
       {Ext(94), Ext(119), Ext(82), Ext(75), Ext(115), Ext(116)}},
      {"Shift+F3 and Shift+F10 as F13 and F20", {{"\x1b[25~\x1b[34~"}}, {Ext(86), Ext(93)}},
      {"rxvt Alt as a doubled Esc",
       {{"\x1b\x1b[11~\x1b\x1bOP\x1b\x1b[D"}},
       {Ext(104), Ext(104), Ext(75)}},
      {"Alt+letter",
       {{"\x1b"
         "a\x1bQ\x1bm"}},
       {Ext(30), Ext(16), Ext(50)}},
      {"Alt+P is not a sequence", {{"\x1bP"}}, {Ext(25)}},
      {"Alt+digits",
       {{"\x1b"
         "1\x1b"
         "9\x1b"
         "0\x1b-\x1b="}},
       {Ext(120), Ext(128), Ext(129), Ext(130), Ext(131)}},
      {"Alt+other key", {{"\x1b.\x1b\r"}}, {KeyWord(52, '.'), KeyWord(28, 13)}},
      {"Alt+UTF-8 character", {{"\x1b\xc3\xa9"}}, {KeyWord(0, 0x82)}},
  });
}

TEST(KeyDecoderTest, UnknownOrBrokenSequencesAreDroppedWhole) {
  // An interrupting byte is kept and starts a key of its own. The overlong case fills the 128-byte
  // buffer with Esc [ and 126 digits, which are dropped; the other 174 digits are skipped up to
  // and including '~', so only 'b' is left. In the last case an 'x' within 500 ms would have been
  // taken as the final byte and lost.
  ExpectDecodes({
      {"unknown number", {{"\x1b[200~x"}}, {KeyWord(45, 'x')}},
      {"private marker", {{"\x1b[?1;2cx"}}, {KeyWord(45, 'x')}},
      {"unknown final", {{"\x1b[99qx\x1bOzy"}}, {KeyWord(45, 'x'), KeyWord(21, 'y')}},
      {"intermediate bytes", {{"\x1b[1 q"}}, {}},
      {"interrupted by another sequence", {{"\x1b[1\x1b[A"}}, {Ext(72)}},
      {"interrupted by a control byte", {{"\x1b[2\r"}}, {KeyWord(28, 13)}},
      {"longer than any key", {{"\x1b[" + std::string(300, '1') + "~b"}}, {KeyWord(48, 'b')}},
      {"incomplete when the wait runs out", {{"\x1b[1;", 0}, {"x", 600}}, {KeyWord(45, 'x')}},
  });
}

TEST(KeyDecoderTest, EscTimingDecidesBetweenEscAltAndFunctionKeys) {
  // Waits count from the first pending byte, but the function-digit window counts from the Esc's
  // delivery at 25 ms. A digit at 1000 ms is therefore 975 ms into the window and still counts,
  // while one at 1100 ms is 1075 ms after it and does not. Only one digit is converted, and any
  // other key in between ends the window.
  ExpectDecodes({
      {"lone Esc", {{"\x1b"}}, {KeyWord(1, 27)}},
      {"Esc and a letter within the wait is Alt", {{"\x1b", 0}, {"x", 20}}, {Ext(45)}},
      {"Esc and a letter after the wait",
       {{"\x1b", 0}, {"x", 30}},
       {KeyWord(1, 27), KeyWord(45, 'x')}},
      {"sequence split across reads", {{"\x1b", 0}, {"[", 10}, {"1", 200}, {"5~", 450}}, {Ext(63)}},
      {"Esc [ alone is the bracket", {{"\x1b["}}, {KeyWord(26, '[')}},
      {"Esc O alone is Alt+O", {{"\x1bO"}}, {Ext(24)}},
      {"two Escs", {{"\x1b\x1b"}}, {KeyWord(1, 27), KeyWord(1, 27)}},
      {"Esc then Alt+x", {{"\x1b\x1bx"}}, {KeyWord(1, 27), Ext(45)}},
      {"Esc then 1 is F1", {{"\x1b", 0}, {"1", 300}}, {KeyWord(1, 27), Ext(59)}},
      {"Esc then 0 is F10", {{"\x1b", 0}, {"0", 1000}}, {KeyWord(1, 27), Ext(68)}},
      {"only the first digit",
       {{"\x1b", 0}, {"12", 300}},
       {KeyWord(1, 27), Ext(59), KeyWord(3, '2')}},
      {"a digit a second later is a digit",
       {{"\x1b", 0}, {"5", 1100}},
       {KeyWord(1, 27), KeyWord(6, '5')}},
      {"another key closes the window",
       {{"\x1b", 0}, {"x", 300}, {"1", 400}},
       {KeyWord(1, 27), KeyWord(45, 'x'), KeyWord(2, '1')}},
      {"an Esc that begins a sequence opens none",
       {{"\x1b[A", 0}, {"1", 100}},
       {Ext(72), KeyWord(2, '1')}},
  });
}

// Bytes read in pieces, each piece read long after the one before but all of them waiting in
// the terminal from the start, as when a burst of keys (a paste, keys batched by SSH) is read
// a few bytes at a time by a program that is busy drawing in between.
std::vector<uint16_t> DecodeReadLate(std::string_view burst, const std::vector<size_t>& cuts) {
  KeyDecoder decoder;
  pc::TypeAhead queue;
  std::vector<uint16_t> keys;
  size_t from = 0;
  int64_t now = 0;
  // Runs once more than there are cuts, the last piece reaching the end of the burst; with no cuts
  // the whole burst is one read. Cuts must be in rising order.
  for (size_t i = 0; i <= cuts.size(); ++i) {
    const size_t to = i < cuts.size() ? cuts[i] : burst.size();
    const auto* data = reinterpret_cast<const uint8_t*>(burst.data()) + from;
    decoder.Feed(std::span<const uint8_t>(data, to - from), now, queue);
    for (const uint16_t key : TakeAll(queue)) keys.push_back(key);
    from = to;
    // A full second between reads exceeds both waits, so a decoder that let Feed time out pending
    // bytes would break the sequence at the cut.
    now += 2 * kSequenceWait;
  }
  // Only now is the terminal known to be empty, which settles the Esc that ends the burst.
  decoder.Expire(now, queue);
  for (const uint16_t key : TakeAll(queue)) keys.push_back(key);
  return keys;
}

TEST(KeyDecoderTest, BurstsDecodeTheSameWhereverTheReadsSplitThem) {
  std::string burst;
  for (int i = 0; i < 22; ++i) burst += "\x1b[B";
  // Mixes the kinds of input a cut could damage: numbered, modified and SS3 sequences, a doubled
  // Esc, Alt with a letter, a two-byte character, the Linux console form, an unknown sequence that
  // gives no key, and a final lone Esc.
  burst += "\x1b[21~\x1b[1;5D\x1bOP\x1b\x1b[A\x1bx\xc3\xa9\x1b[[C\x1b[200~q\x1b";
  std::vector<uint16_t> expected(22, Ext(80));
  for (const uint16_t key : {Ext(68), Ext(115), Ext(59), Ext(72), Ext(45), KeyWord(0, 0x82),
                             Ext(61), KeyWord(16, 'q'), KeyWord(1, 27)})
    expected.push_back(key);
  // Stops here if the unsplit burst is already wrong, since the split runs below would then tell
  // nothing about splitting.
  ASSERT_EQ(DecodeReadLate(burst, {}), expected);
  for (size_t cut = 1; cut < burst.size(); ++cut) {
    SCOPED_TRACE("read split at byte " + std::to_string(cut));
    EXPECT_EQ(DecodeReadLate(burst, {cut}), expected);
  }
  std::vector<size_t> every_byte;
  for (size_t cut = 1; cut < burst.size(); ++cut) every_byte.push_back(cut);
  EXPECT_EQ(DecodeReadLate(burst, every_byte), expected) << "one byte per read";
}

TEST(KeyDecoderTest, StatusAnswersAreCountedAndNeverKeys) {
  struct Case {
    std::string_view name;
    std::vector<Arrival> input;
    std::vector<uint16_t> keys;
    int answers;
  };
  // An answer does not pass through the function-digit logic, so a 1 after Esc and an answer is
  // still F1. The doubled Esc, otherwise read as Alt with a sequence, is split into a typed Esc
  // and an answer. The digits may be any number, but a semicolon rules the sequence out as an
  // answer.
  const std::vector<Case> cases = {
      {"one answer", {{"\x1b[0n"}}, {}, 1},
      {"back to back", {{"\x1b[0n\x1b[0n\x1b[0n"}}, {}, 3},
      {"a terminal reporting a malfunction still answers", {{"\x1b[3n"}}, {}, 1},
      {"between keys", {{"a\x1b[0nb\x1b[A"}}, {KeyWord(30, 'a'), KeyWord(48, 'b'), Ext(72)}, 1},
      {"right after a typed Esc", {{"\x1b\x1b[0n"}}, {KeyWord(1, 27)}, 1},
      {"inside the function-digit window",
       {{"\x1b", 0}, {"\x1b[0n", 100}, {"1", 200}},
       {KeyWord(1, 27), Ext(59)},
       1},
      {"slow pieces after the bracket", {{"\x1b[", 0}, {"0", 200}, {"n", 400}}, {}, 1},
      {"two parameters are no status answer", {{"\x1b[0;5n"}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded decoded = DecodeWithAnswers(c.input);
    EXPECT_EQ(decoded.keys, c.keys);
    EXPECT_EQ(decoded.answers, c.answers);
  }
  // However the reads split an answer between two keys, it stays an answer.
  const std::string stream = "x\x1b[0ny";
  for (size_t first = 1; first < stream.size(); ++first) {
    // Starting at `first` allows an empty middle piece, which covers splits into just two reads.
    for (size_t second = first; second < stream.size(); ++second) {
      SCOPED_TRACE(testing::Message() << "split at " << first << " and " << second);
      // The pieces span 20 ms, less than the 25 ms wait for a lone Esc. A longer gap right after
      // the Esc would deliver it as a key and turn the rest of the answer into typed characters.
      const Decoded decoded = DecodeWithAnswers({{stream.substr(0, first), 0},
                                                 {stream.substr(first, second - first), 10},
                                                 {stream.substr(second), 20}});
      EXPECT_EQ(decoded.keys, (std::vector<uint16_t>{KeyWord(45, 'x'), KeyWord(21, 'y')}));
      EXPECT_EQ(decoded.answers, 1);
    }
  }
}

TEST(KeyDecoderTest, DeadlineFollowsWhatIsPending) {
  KeyDecoder decoder;
  pc::TypeAhead queue;
  EXPECT_FALSE(decoder.Deadline().has_value());
  const auto* esc = reinterpret_cast<const uint8_t*>("\x1b[1");
  // Only the Esc is fed at first, so the short wait applies; the two bytes after it then change
  // the wait but not its starting point.
  decoder.Feed(std::span<const uint8_t>(esc, 1), 1000, queue);
  EXPECT_EQ(decoder.Deadline(), 1000 + kLoneEscapeWait);
  decoder.Feed(std::span<const uint8_t>(esc + 1, 2), 2000, queue);
  EXPECT_EQ(decoder.Deadline(), 1000 + kSequenceWait);  // counted from the Esc
  // One nanosecond early must settle nothing; the call at the exact deadline must.
  decoder.Expire(1000 + kSequenceWait - 1, queue);
  EXPECT_TRUE(decoder.Deadline().has_value());
  decoder.Expire(1000 + kSequenceWait, queue);
  EXPECT_FALSE(decoder.Deadline().has_value());
  // An unfinished sequence that already has a parameter is dropped when its wait ends, unlike a
  // lone Esc, which would have become a key.
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace terminal
