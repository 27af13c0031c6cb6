// The whole emulated PC, created once at start-up: the program's only way to the outside.
#pragma once

#include "pc/clock.h"
#include "pc/command_runner.h"
#include "pc/display.h"
#include "pc/dos_files.h"
#include "pc/file_system.h"
#include "pc/key_source.h"
#include "pc/keyboard.h"
#include "pc/narration.h"
#include "pc/video_adapter.h"

namespace pc {

struct EmulatedPc {
  EmulatedPc(Clock& the_clock, Display& display, KeySource& keys, FileSystem& file_system,
             CommandRunner& command_runner, Narrator& the_narrator)
      : clock(the_clock),
        video(the_clock, display),
        keyboard(video, keys),
        files(file_system),
        commands(command_runner),
        narrator(the_narrator) {}

  Clock& clock;
  VideoAdapter video;
  BiosKeyboard keyboard;
  DosFiles files;
  CommandRunner& commands;
  Narrator& narrator;
};

}  // namespace pc
