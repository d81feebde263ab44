// How the graphical setup names a question of the setup engine's forms, and what it tells its windows about one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/hii_package.h"

// Page index << 16 | index among the page's visible controls. 0 means none.
using QUESTION_KEY = uint32_t;

constexpr QUESTION_KEY MakeQuestionKey(uint32_t page, uint32_t index) { return page << 16 | index; }
constexpr uint32_t QuestionKeyPage(QUESTION_KEY key) { return key >> 16; }
constexpr uint32_t QuestionKeyIndex(QUESTION_KEY key) { return key & 0xFFFF; }

// A form key names a question by its form and its prompt, which outlast the pages of one visit: form id << 16 |
// prompt id.
constexpr uint32_t MakeFormKey(uint32_t formId, uint32_t promptId) { return formId << 16 | promptId; }
constexpr uint16_t FormKeyFormId(uint32_t formKey) { return static_cast<uint16_t>(formKey >> 16); }
// In a list of form keys, the top bit of the prompt id's half chooses the editor.
inline constexpr uint32_t kFormKeyPromptMask = 0x7FFF;
inline constexpr unsigned kFormKeyEditorBit = 15;
constexpr uint32_t FormKeyEditorStyle(uint32_t formKey) { return formKey >> kFormKeyEditorBit & 1; }

enum QUESTION_KIND : uint32_t {
  QUESTION_KIND_TEXT = 0,
  QUESTION_KIND_STATIC = 1,
  QUESTION_KIND_NUMERIC = 2,
  QUESTION_KIND_ONE_OF = 3,
  QUESTION_KIND_CHECK = 4,
  QUESTION_KIND_STRING = 5,
  QUESTION_KIND_SUBMENU = 6,
  QUESTION_KIND_ACTION = 7,
  QUESTION_KIND_DATE = 8,
  QUESTION_KIND_TIME = 9,
  QUESTION_KIND_HIDDEN = 10,
};

inline constexpr uint64_t QUESTION_ACCESS_GRAYED = 1;
inline constexpr uint64_t QUESTION_ACCESS_SUPPRESSED = 2;
inline constexpr uint64_t QUESTION_ACCESS_LOCKED = 4;
inline constexpr uint64_t QUESTION_ACCESS_LIVE = 8;

struct QUESTION_INFO {
  uint64_t Key;
  QUESTION_KIND Kind;
  uint64_t PromptId;
  uint64_t HelpId;
  EFI_HII_HANDLE Handle;
  uint64_t Access;
};
static_assert(sizeof(QUESTION_INFO) == 48);

struct QUESTION_VALUE {
  // Count entries each, in one pool block that starts at Values.
  struct OPTIONS {
    uint64_t* Values;
    uint64_t* StringIds;
    uint64_t* Marks;  // 1: the option cannot be chosen
  };
  struct RANGE {
    uint64_t Minimum;
    uint64_t Maximum;
    uint64_t Step;
  };

  uint64_t Key;
  EFI_HII_HANDLE Handle;
  QUESTION_KIND Kind;
  union {
    uint64_t Current;  // an option's index, a number, or a submenu's form id
    char16_t* Text;    // of a text statement; owned by the record
  };
  uint64_t Count;  // of options; for a submenu, its page index
  union {
    OPTIONS Options;
    RANGE Range;
  };
};
static_assert(offsetof(QUESTION_VALUE, Current) == 24);
static_assert(sizeof(QUESTION_VALUE) == 64);
