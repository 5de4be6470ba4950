/*
 * Realign marks are built first, with m_thru + 1 as the end argument, and then build_riff_stream
 * supplies the result of compose_grooves.
 */
#include "compose/CMainComposer.h"

int CMainComposer::compose_grooves(CEventList& out) {
    (void)out;
    build_realign_marks(m_from, m_thru + 1);
    return build_riff_stream();
}

int CMainComposer::compose_transitions(CEventList& out) {
    (void)out;
    return 1;
}

int CMainComposer::compose_articulations(CEventList& list, int bends, int expression) {
    (void)list;
    (void)bends;
    (void)expression;
    return 1;
}
