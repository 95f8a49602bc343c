// Keeps the stand-in library non-empty while no stand-in is needed.
namespace standins_anchor {
int kAnchor = 0;
}
