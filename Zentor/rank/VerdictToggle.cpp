#include "Zentor/rank/VerdictToggle.h"

#include "Zentor/session/AppSession.h"

namespace zentor {

void toggleVerdictKind(VerdictKind kind, AppSession& session) {
    KeywordFilter filter = session.filter();
    if (!filter.kinds.erase(kind)) filter.kinds.insert(kind);
    session.setFilter(std::move(filter));
}

}  // namespace zentor
