#pragma once

namespace zentor {

class AppSession;

// Opens the raise preview for every visible keyword that is behind, at any rank; an empty
// list when there is none. Keywords of paused campaigns that the scope hides are never raised.
void raiseAllBehind(AppSession& session);

}  // namespace zentor
