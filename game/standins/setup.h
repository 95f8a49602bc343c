// Stands in for battle setup and force purchase until it lands: what the screens call. Nothing of
// it is left to stand in for.
#pragma once
