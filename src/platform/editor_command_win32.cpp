/*
 * Chooses Windows splitting and a byte-order mark here.
 */
#include "platform/editor_command.h"

CommandLineRules platformCommandLineRules()
{
    return CommandLineRules::Windows;
}

bool editorWantsByteOrderMark()
{
    return true;
}
