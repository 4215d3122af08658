// Exits with the code given as its one argument (used to test the Wine runner).
#include <cstdlib>

int main(int argc, char **argv)
{
    return argc > 1 ? static_cast<int>(std::strtoul(argv[1], nullptr, 10)) : 0;
}
