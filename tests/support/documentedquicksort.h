#pragma once
// The quicksort the user documentation states for Sort Glyphs, kept apart
// from the program's code so that the tests work out the expected order on
// their own: the pivot is followed through exchanges, and items that compare
// equal are never exchanged.

// Sorts the items L..R; Compare(A, B) answers -1, 0 or 1, Swap(A, B)
// exchanges two items.
template <class C, class S>
void DocumentedQuickSort(int L, int R, C&& Compare, S&& Swap) {
  int I = 0;
  do {
    I = L;
    int J = R, P = (L + R) / 2;
    do {
      while (Compare(I, P) < 0) ++I;
      while (Compare(J, P) > 0) --J;
      if (I <= J) {
        if (Compare(I, J) != 0) Swap(I, J);
        if (P == I)
          P = J;
        else if (P == J)
          P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) DocumentedQuickSort(L, J, Compare, Swap);
    L = I;
  } while (I < R);
}
