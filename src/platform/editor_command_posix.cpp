/*
 * Chooses POSIX splitting and no byte-order mark here.
 */
#include "platform/editor_command.h"

CommandLineRules platformCommandLineRules()
{
    return CommandLineRules::Posix;
}

bool editorWantsByteOrderMark()
{
    return false;
}
