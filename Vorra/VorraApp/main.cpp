/*
 * Hands the command line to the application and returns its exit code.
 */
#include "Application.h"

int main(int argc, char** argv)
{
    return VorraApplication::run(argc, argv);
}
