// The output benchmark: runs Career Reader, a bare ncursesw menu, dialog and whiptail in
// pseudo-terminals and measures what each sends to the terminal, how fast, over a slow link,
// idle and in numbers. bench/run-output-bench.sh installs the peers, builds and runs it.
#include <getopt.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launchers.h"
#include "report.h"
#include "scenarios.h"

namespace {

using nlohmann::json;

// The first argument picks the work: report and show are commands of their own, job and relay are
// roles this executable plays inside a measured terminal, and other arguments are parsed as
// options of a measurement. A measurement builds the list of subjects, narrows it by --programs
// and passes it to one Measure function after another, which share a single JSON object written
// out at the end. Run ends with 1 where the work could not be done, 2 for a wrong command line and
// 3 where the results were written but list failures.
constexpr const char* kUsage =
    "usage: career_output_bench --career-reader PATH --sample DIR --bare PATH [options]\n"
    "       career_output_bench report RESULTS.json [LATER.json]\n"
    "       career_output_bench show [--key-after SECONDS] -- COMMAND...\n"
    "Measures the programs' terminal output and writes the samples as JSON.\n"
    "  --career-reader PATH  the program to measure\n"
    "  --sample DIR          the resume directory it is started in\n"
    "  --bare PATH           the bare ncursesw menu (bench/bare_ncurses_menu.c)\n"
    "  --dialog PATH         default: dialog (from PATH)\n"
    "  --whiptail PATH       default: whiptail (from PATH)\n"
    "  --only LIST           some of output,latency,idle,slow-link,memory (default: all)\n"
    "  --programs LIST       some of career-reader,career-reader-never-answered,bare-ncurses,\n"
    "                        dialog,whiptail (default: all)\n"
    "  --rounds N            rounds of the output measurements (default 5)\n"
    "  --latency-keys N      keys per program for the latency (default 300)\n"
    "  --idle-seconds N      (default 60)\n"
    "  --slow-link-rounds N  (default 3)\n"
    "  --instances LIST      instance counts for the memory run (default 10,100,500)\n"
    "  --max-starting N      instances starting at once in the memory run (default 16)\n"
    "  --label TEXT          what the results are of, e.g. before or after\n"
    "  --note TEXT           a line about the run kept with the results (repeatable)\n"
    "  --json FILE           where to write the results (default: standard output)\n"
    "show: runs COMMAND on an 80x25 terminal (typing a space after SECONDS, if given) and\n"
    "prints its screen, then each cell's colours (foreground and background, PC order).\n"
    "report: prints the tables of docs/performance.md from one run's results, or from two\n"
    "(the earlier one's Career Reader figures in the \"before\" column).\n";

// Shared by all subjects, so that their menus show the same text. The position is also the tag in
// the peers' menus: "Print Resume" is third and gets tag 3. A changed number of items needs the
// "7" in PeerMenu changed too.
const std::vector<std::string> kMenuItems = {
    "View Resume Sections", "Browse Resume",     "Print Resume", "HELP",
    "About this Program",   "Exit to DOS Shell", "Exit Program"};

// Builds a command line that dialog and whiptail both understand; `no_tags` is a parameter because
// the two spell that option differently.
std::vector<std::string> PeerMenu(std::string program, std::string no_tags) {
  // The numbers after the prompt are the box's height and width and the rows of the list; 7 rows
  // hold the seven items without scrolling.
  std::vector<std::string> command = {
      std::move(program), std::move(no_tags), "--menu", "Choose an option", "16", "40", "7"};
  // --menu takes its items as pairs of tag and text, so the seven items add fourteen arguments:
  // "1", "View Resume Sections", "2" and so on.
  for (size_t i = 0; i < kMenuItems.size(); ++i) {
    command.push_back(std::to_string(i + 1));
    command.push_back(kMenuItems[i]);
  }
  return command;
}

// Splits at commas: "10,100,500" gives three values, and an empty text gives an empty list.
// std::stoi throws on an item that does not start with a number, the empty one in "10,,100"
// included; Run turns that into a usage error.
std::vector<int> ParseList(const std::string& text) {
  std::vector<int> values;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) values.push_back(std::stoi(item));
  return values;
}

// Fixes a path against the directory the benchmark was started in, so that it still holds for a
// program started elsewhere. Normalising works on the text alone: from /work, "./out/../app"
// becomes /work/app, whether or not the file exists, and symbolic links are not resolved.
std::filesystem::path Absolute(const std::string& path) {
  return std::filesystem::absolute(path).lexically_normal();
}

// Ends the process through std::exit rather than by throwing, so the catch clauses in Run and main
// do not see it. Callers rely on its not returning and go straight on to use what they have just
// checked.
[[noreturn]] void UsageError(const std::string& problem) {
  std::cerr << "career_output_bench: " << problem << "\n" << kUsage;
  std::exit(2);
}

int Report(int argc, char** argv) {
  if (argc < 3 || argc > 4) UsageError("report takes one or two result files");
  std::vector<json> runs;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i]);
    if (!in) UsageError(std::string("cannot read ") + argv[i]);
    // A file that opens but is not JSON ends with 1, not with the usage text, since the command
    // line itself was right.
    try {
      runs.push_back(json::parse(in));
    } catch (const json::exception& error) {
      std::cerr << "career_output_bench: " << argv[i] << ": " << error.what() << "\n";
      return 1;
    }
  }
  // The second run is passed as a pointer, null when only one file was given. It points into
  // `runs`, which must not grow from here on.
  std::cout << bench::RenderReport(runs.front(), runs.size() > 1 ? &runs.back() : nullptr);
  return 0;
}

// The roles the harness plays inside a measured terminal: argv is "ROLE [ARG] -- COMMAND...".
int InnerRole(int argc, char** argv) {
  const std::string role = argv[1];
  // The search starts after the role, so "job -- ls" finds the dashes at 2 and "relay 960 -- ls"
  // at 3. Later dashes belong to the command.
  int dashes = 2;
  while (dashes < argc && std::string(argv[dashes]) != "--") ++dashes;
  if (dashes + 1 >= argc) UsageError(role + " needs -- and a command");
  // The command is a tail of argv itself, so it ends with the null pointer that closes argv, the
  // form the exec functions take.
  char** command = argv + dashes + 1;
  if (role == "job") return bench::RunAsJob(command);
  // Exactly one argument, the rate, may stand between relay and the dashes. The job role has
  // returned by now and is not held to this.
  if (dashes != 3) UsageError("relay takes a rate in bytes per second");
  return bench::RunBehindSlowLink(std::stoi(argv[2]), command);
}

// The screen a command shows, with its colours, to compare the bare menu with the program's.
int Show(int argc, char** argv) {
  int dashes = 2;
  // Negative means that no key is typed; 0 is a real delay and types the space at once.
  double key_after = -1;
  if (argc > 3 && std::string(argv[2]) == "--key-after") {
    key_after = std::stod(argv[3]);
    dashes = 4;
  }
  // The last test makes sure that at least one word follows the dashes, so command[0] below
  // exists.
  if (dashes >= argc || std::string(argv[dashes]) != "--" || dashes + 1 >= argc)
    UsageError("show needs -- and a command");
  e2e::SessionOptions options;
  options.command.assign(argv + dashes + 1, argv + argc);
  // A bare name thus means a file in the current directory; PATH is not searched for it.
  options.command[0] = Absolute(options.command[0]).string();
  e2e::PtySession session(options);
  if (key_after >= 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(key_after));
    session.SendKeys(" ");
  }
  // Time for the command to draw, or to react to the key. What it draws later is not in the
  // printed screen.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const e2e::Screen screen = session.CurrentScreen();
  std::cout << screen.Text();
  // One character for each colour keeps the columns aligned: 0 to 15 print as 0 to F, and a cell
  // without such a colour prints as a question mark. The index must stay below 16.
  const auto hex = [](std::optional<int> colour) {
    return colour ? "0123456789ABCDEF"[*colour] : '?';
  };
  // An 80-column row prints as 80 foreground digits, two spaces and 80 background digits. Rows and
  // columns count from 1.
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen.Columns(); ++column)
      std::cout << hex(screen.At(row, column).PcForeground());
    std::cout << "  ";
    for (int column = 1; column <= screen.Columns(); ++column)
      std::cout << hex(screen.At(row, column).PcBackground());
    std::cout << "\n";
  }
  return 0;
}

// The date is in UTC, so near midnight it can differ from the local one.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&now));
  return text;
}

int Run(int argc, char** argv) {
  // These words count only as the first argument and are tested before getopt_long, which would
  // otherwise reorder the arguments and take the options of a measured command for its own.
  if (argc > 1 && std::string(argv[1]) == "report") return Report(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "show") return Show(argc, argv);
  if (argc > 1 && (std::string(argv[1]) == "job" || std::string(argv[1]) == "relay"))
    return InnerRole(argc, argv);

  enum Option {
    // Starts above any character code, so that no option can be mistaken for the '?' that
    // getopt_long returns for an unknown option or a missing value.
    kCareerReader = 1000,
    kSample,
    kBare,
    kDialog,
    kWhiptail,
    kOnly,
    kPrograms,
    kRounds,
    kLatencyKeys,
    kIdleSeconds,
    kSlowLinkRounds,
    kInstances,
    kMaxStarting,
    kLabel,
    kNote,
    kJson,
    kHelp
  };
  const option options[] = {{"career-reader", required_argument, nullptr, kCareerReader},
                            {"sample", required_argument, nullptr, kSample},
                            {"bare", required_argument, nullptr, kBare},
                            {"dialog", required_argument, nullptr, kDialog},
                            {"whiptail", required_argument, nullptr, kWhiptail},
                            {"only", required_argument, nullptr, kOnly},
                            {"programs", required_argument, nullptr, kPrograms},
                            {"rounds", required_argument, nullptr, kRounds},
                            {"latency-keys", required_argument, nullptr, kLatencyKeys},
                            {"idle-seconds", required_argument, nullptr, kIdleSeconds},
                            {"slow-link-rounds", required_argument, nullptr, kSlowLinkRounds},
                            {"instances", required_argument, nullptr, kInstances},
                            {"max-starting", required_argument, nullptr, kMaxStarting},
                            {"label", required_argument, nullptr, kLabel},
                            {"note", required_argument, nullptr, kNote},
                            {"json", required_argument, nullptr, kJson},
                            {"help", no_argument, nullptr, kHelp},
                            {nullptr, 0, nullptr, 0}};
  bench::BenchOptions bench_options;
  std::string career_reader, sample, bare, dialog = "dialog", whiptail = "whiptail";
  std::string only = "output,latency,idle,slow-link,memory", label = "latest", json_path;
  std::string programs = "career-reader,career-reader-never-answered,bare-ncurses,dialog,whiptail";
  std::vector<std::string> notes;
  try {
    for (int opt; (opt = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
      switch (opt) {
        case kCareerReader:
          career_reader = optarg;
          break;
        case kSample:
          sample = optarg;
          break;
        case kBare:
          bare = optarg;
          break;
        case kDialog:
          dialog = optarg;
          break;
        case kWhiptail:
          whiptail = optarg;
          break;
        case kOnly:
          only = optarg;
          break;
        case kPrograms:
          programs = optarg;
          break;
        case kRounds:
          bench_options.rounds = std::stoi(optarg);
          break;
        case kLatencyKeys:
          bench_options.latency_keys = std::stoi(optarg);
          break;
        case kIdleSeconds:
          bench_options.idle_seconds = std::stoi(optarg);
          break;
        case kSlowLinkRounds:
          bench_options.slow_link_rounds = std::stoi(optarg);
          break;
        case kInstances:
          bench_options.instance_counts = ParseList(optarg);
          break;
        case kMaxStarting:
          bench_options.max_starting = std::stoi(optarg);
          break;
        case kLabel:
          label = optarg;
          break;
        // Repeated notes add up, where another option given twice keeps its last value.
        case kNote:
          notes.emplace_back(optarg);
          break;
        case kJson:
          json_path = optarg;
          break;
        case kHelp:
          std::cout << kUsage;
          return 0;
        default:
          UsageError("unknown option");
      }
    }
  } catch (const std::exception&) {
    // std::stoi throws for text such as "abc" and for numbers too large for an int; both end here.
    UsageError("a number was expected");
  }
  // getopt_long has moved stray words behind the options, so optind points at the first of them,
  // or equals argc when there are none.
  if (optind != argc) UsageError("unexpected argument " + std::string(argv[optind]));
  // All three are required even when --programs leaves out the subjects that use them.
  if (career_reader.empty() || sample.empty() || bare.empty())
    UsageError("--career-reader, --sample and --bare are needed");

  // Hundreds of terminals: three descriptors each.
  rlimit files{};
  // A process may raise its soft limit as far as the hard one without privileges. If either call
  // fails, the run goes on with the limit it has.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  // The link is resolved here because in another process /proc/self/exe would name that process's
  // own program.
  bench_options.setup.harness = std::filesystem::read_symlink("/proc/self/exe");
  try {
    // Read once, before any measuring starts, because terminfo's state is global. An unknown
    // terminal type throws and so ends the run before a program is started.
    bench_options.setup.capabilities =
        bench::SequenceLengths::FromTerminfo(bench_options.setup.term);
  } catch (const std::exception& error) {
    std::cerr << "career_output_bench: " << error.what() << "\n";
    return 1;
  }

  std::vector<bench::Subject> subjects;
  subjects.push_back({"career-reader",
                      "Career Reader",
                      {Absolute(career_reader).string()},
                      Absolute(sample),
                      kMenuItems,
                      true,
                      true});
  // The same program on a terminal that never answers its status requests.
  subjects.push_back(subjects.back());
  // back() is now the copy; the entry before it keeps its own id and name and still gets answers.
  subjects.back().id = "career-reader-never-answered";
  subjects.back().name = "Career Reader, a terminal that never answers";
  subjects.back().never_answers = true;
  subjects.push_back({"bare-ncurses",
                      "bare ncursesw menu",
                      {Absolute(bare).string()},
                      ".",
                      kMenuItems,
                      false,
                      true});
  // The peers' names do not go through Absolute, which would turn "dialog" into a file in the
  // current directory instead of leaving it to be found on PATH.
  subjects.push_back({"dialog", "dialog", PeerMenu(dialog, "--no-tags"), ".", kMenuItems});
  subjects.push_back({"whiptail", "whiptail", PeerMenu(whiptail, "--notags"), ".", kMenuItems});

  // The added commas make only whole names match: without them "career-reader" would also be found
  // in a list holding just "career-reader-never-answered". Spaces are not trimmed, and a name that
  // matches nothing is passed over without an error.
  const auto listed = [](const std::string& list, const std::string& item) {
    return ("," + list + ",").find("," + item + ",") != std::string::npos;
  };
  std::erase_if(subjects, [&](const bench::Subject& s) { return !listed(programs, s.id); });

  json results;
  results["label"] = label;
  results["date"] = Today();
  results["notes"] = notes;
  results["rounds"] = bench_options.rounds;
  // Created before measuring, so the results hold an empty list, not a missing key, when nothing
  // fails.
  results["failures"] = json::array();
  for (const bench::Subject& subject : subjects) results["programs"][subject.id] = subject.name;
  const auto wanted = [&](const std::string& part) { return listed(only, part); };
  // The terminal's silence changes only how soon pictures go out, not what they are.
  std::vector<bench::Subject> answered = subjects;
  std::erase_if(answered, [](const bench::Subject& s) { return s.never_answers; });
  // The parts run one after another in this fixed order, whatever order --only names them in.
  if (wanted("output")) bench::MeasureOutput(answered, bench_options, results);
  if (wanted("latency")) bench::MeasureLatency(subjects, bench_options, results);
  if (wanted("idle")) bench::MeasureIdle(answered, bench_options, results);
  if (wanted("slow-link")) bench::MeasureSlowLink(subjects, bench_options, results);
  if (wanted("memory")) bench::MeasureMemory(subjects, bench_options, results);

  if (json_path.empty()) {
    std::cout << results.dump(1) << "\n";
  } else {
    std::ofstream out(json_path);
    out << results.dump(1) << "\n";
    // A file that could not be opened makes the write fail as well, so this check reports that
    // case too.
    if (!out) {
      std::cerr << "career_output_bench: cannot write " << json_path << "\n";
      return 1;
    }
  }
  // The results have been written by now, so a run with failures still leaves its figures; 3 tells
  // a calling script that they are incomplete or doubtful.
  return results["failures"].empty() ? 0 : 3;
}

}  // namespace

// Whatever a run throws is reported as it stands, never as an abort.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "career_output_bench: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "career_output_bench: an unknown exception\n");
  }
  return 1;
}
