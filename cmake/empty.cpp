// Stands in for a library whose modules have not landed yet.
