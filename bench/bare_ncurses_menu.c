/* The ncurses yardstick of the output benchmark: Career Reader's main menu (the magenta
 * backdrop with its pattern, the cyan window with its frame, caption, shadow and seven items)
 * drawn with nothing but ncursesw, its bar moved by the arrow keys. What ncurses sends for it
 * is what any program that leaves its output to ncurses would send.
 *
 * Keys: Up and Down move the bar (round the ends); Enter, Esc or q end the program. */
#include <curses.h>
#include <locale.h>
#include <string.h>

enum { kTop = 8, kLeft = 10, kWidth = 35, kItems = 7 };
enum { kBackdropPair = 1, kWindowPair = 2, kShadowPair = 3 };

static const char* const kItemTexts[kItems] = {
    "View Resume Sections", "Browse Resume",     "Print Resume", "HELP",
    "About this Program",   "Exit to DOS Shell", "Exit Program"};

static const char* const kPattern =
    "   .\u2666.       .\u2666.       .\u2666.       .\u2666.      .\u2666.       .\u2666."
    "       .\u2666.       .\u2666.";

/* 0-based screen rows (1 on the PC) of the backdrop's pattern. */
static int IsPatternRow(int row) {
  return row % 4 == 1 && row <= 21;
}

static void DrawBackdrop(void) {
  attrset(COLOR_PAIR(kBackdropPair));
  for (int row = 0; row < 25; ++row) {
    move(row, 0);
    for (int column = 0; column < 80; ++column) addch(' ');
    if (IsPatternRow(row)) mvaddstr(row, 0, kPattern);
  }
}

/* A frame row: left corner, the middle repeated, right corner; `text` over it at `at`. */
static void DrawFrameRow(int row, const char* left, const char* middle, const char* right,
                         const char* text, int at) {
  move(row, kLeft - 1);
  addstr(left);
  for (int column = 1; column < kWidth - 1; ++column) addstr(middle);
  addstr(right);
  if (text != NULL) mvaddstr(row, kLeft - 1 + at, text);
}

static void DrawItem(int item, int lit) {
  char line[kWidth - 1];
  const int length = (int)strlen(kItemTexts[item]);
  const int lead = (kWidth - 2 - length) / 2;
  memset(line, ' ', sizeof line - 1);
  line[sizeof line - 1] = '\0';
  memcpy(line + lead, kItemTexts[item], (size_t)length);
  attrset(COLOR_PAIR(item == lit ? kBackdropPair : kWindowPair));
  mvaddstr(kTop + item, kLeft, line);
}

static void DrawMenu(int lit) {
  attrset(COLOR_PAIR(kWindowPair));
  DrawFrameRow(kTop - 1, "\u2554", "\u2550", "\u2557", "[ Main Menu ]", 11);
  for (int item = 0; item < kItems; ++item) {
    attrset(COLOR_PAIR(kWindowPair));
    DrawFrameRow(kTop + item, "\u2551", " ", "\u2551", NULL, 0);
    DrawItem(item, lit);
  }
  attrset(COLOR_PAIR(kWindowPair));
  DrawFrameRow(kTop + kItems, "\u255a", "\u2550", "\u255d", " Quilx / Vitae Works Viewer", 2);
  /* The shadow: two columns down the right, one row along the bottom, black on black. */
  attrset(COLOR_PAIR(kShadowPair));
  for (int row = kTop; row <= kTop + kItems; ++row) mvaddstr(row, kLeft - 1 + kWidth, "  ");
  move(kTop + kItems + 1, kLeft + 1);
  for (int column = 0; column < kWidth; ++column) addch(' ');
}

static void DrawAll(int lit) {
  erase();
  DrawBackdrop();
  DrawMenu(lit);
}

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  curs_set(0);
  start_color();
  init_pair(kBackdropPair, COLORS >= 16 ? 15 : COLOR_WHITE, COLOR_MAGENTA);
  init_pair(kWindowPair, COLORS >= 16 ? 15 : COLOR_WHITE, COLOR_CYAN);
  init_pair(kShadowPair, COLOR_BLACK, COLOR_BLACK);
  int lit = 0;
  DrawAll(lit);
  refresh();
  for (;;) {
    const int key = getch();
    if (key == '\r' || key == '\n' || key == 27 || key == 'q' || key == KEY_ENTER) break;
    if (key == KEY_RESIZE) {
      DrawAll(lit);
    } else if (key == KEY_UP || key == KEY_DOWN) {
      const int was = lit;
      lit = (lit + (key == KEY_DOWN ? 1 : kItems - 1)) % kItems;
      DrawItem(was, lit);
      DrawItem(lit, lit);
    } else {
      continue;
    }
    refresh();
  }
  endwin();
  return 0;
}
