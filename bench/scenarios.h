// The measurements of the output benchmark, each filling its part of one JSON document of
// samples (report.h turns the document into tables).
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "program_session.h"

namespace bench {

struct BenchOptions {
  SessionSetup setup;
  int rounds = 5;
  int latency_keys = 300;
  int idle_seconds = 60;
  int slow_link_rounds = 3;
  int link_bytes_per_second = 2400;
  double held_key_rate = 30.0;  // presses per second, a terminal's key repeat
  double held_key_seconds = 3.0;
  std::vector<int> instance_counts = {10, 100, 500};
  std::set<std::string> memory_subjects = {"career-reader", "dialog", "bare-ncurses"};
  int max_starting = 16;  // instances starting at once in the memory run
};

// Bytes, writes and frames of each kind of update, beside the least, over several rounds.
void MeasureOutput(const std::vector<Subject>& subjects, const BenchOptions& options,
                   nlohmann::json& results);
// Key-to-screen latency, the subjects taking turns key by key.
void MeasureLatency(const std::vector<Subject>& subjects, const BenchOptions& options,
                    nlohmann::json& results);
// CPU, wake-ups and output of each subject idle at its menu, all at once.
void MeasureIdle(const std::vector<Subject>& subjects, const BenchOptions& options,
                 nlohmann::json& results);
// Start-up and a held arrow key through a slow link.
void MeasureSlowLink(const std::vector<Subject>& subjects, const BenchOptions& options,
                     nlohmann::json& results);
// Proportional set size per instance with many instances idle at their menus.
void MeasureMemory(const std::vector<Subject>& subjects, const BenchOptions& options,
                   nlohmann::json& results);

}  // namespace bench
