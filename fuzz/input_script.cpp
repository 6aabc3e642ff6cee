// A file of timed input that a person writes for a run of the binary.
#include <cmath>

#include "app/input_script.h"
#include "fuzz_support.h"

// Checks both outcomes of the parser: a refusal must carry a message that starts with "input line
// ", and accepted events must keep the rules tested below.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto events = ParseInputScript(std::string(fuzz::Bytes(data, size)), error);
  if (!events) {
    if (error.rfind("input line ", 0) != 0) fuzz::Finding("a refusal that names no line");
    return 0;
  }
  for (size_t i = 0; i < events->size(); ++i) {
    const ScriptedInput& e = (*events)[i];
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(e.at) || e.at < 0) fuzz::Finding("a time that is no time");
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) fuzz::Finding("a pointer position that is no number");
    const bool key = e.kind == ScriptedInput::Kind::KeyDown || e.kind == ScriptedInput::Kind::KeyUp;
    if (key && e.scancode == 0) fuzz::Finding("a key without a scancode");
    // Time order holds just between neighbours of the same scene: 5 s in one scene followed by 0 s
    // in another passes, and so do equal times.
    if (i > 0 && (*events)[i - 1].scene == e.scene && (*events)[i - 1].at > e.at)
      fuzz::Finding("events of one scene line out of time order");
  }
  return 0;
}
