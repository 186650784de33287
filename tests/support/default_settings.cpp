// The window of a program declared with vantrel_add_program's defaults,
// captioned for the tests.
extern const char* const windowCaption = "Test caption";

namespace vantrel {

extern const int windowWidth = 640;
extern const int windowHeight = 480;
extern const int depthBits = 16;
extern const int multisampleSamples = 0;
extern const int swapInterval = 0;
extern const bool stereoTried = true;
extern const bool programTakesText = false;
extern const bool fullscreenChangesMode = false;

} // namespace vantrel
