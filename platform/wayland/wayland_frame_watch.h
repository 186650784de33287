// Whether anyone sees the window on a Wayland compositor, from the frame
// callbacks the compositor answers.
#pragma once

struct wl_event_queue;

namespace vantrel {

// Before each frame is presented: asks the compositor to tell when it
// shows the window again, unless an earlier request is still unanswered.
// A request left unanswered for long tells the event loop that the window
// is hidden; the answer that ends it tells the loop it is shown. Nothing
// off Wayland.
void WatchFramesShown();

// The queue the compositor's answers arrive on, null off Wayland; and
// handles those that have arrived, true when there were any.
wl_event_queue* FrameAnswerQueue();
bool TakeFrameAnswers();

} // namespace vantrel
