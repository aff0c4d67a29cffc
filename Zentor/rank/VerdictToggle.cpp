#include "Zentor/rank/VerdictToggle.h"

#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"

namespace zentor {

void toggleVerdictKind(VerdictKind kind, AppSession& session) {
    KeywordFilter filter = session.screenState()->filter();
    if (!filter.kinds.erase(kind)) filter.kinds.insert(kind);
    session.screenState()->setFilter(std::move(filter));
}

}  // namespace zentor
