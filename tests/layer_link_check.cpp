// Linked with the whole of one layer's library and only the layers it may use (career_layer() in
// CMakeLists.txt), so that a call from that layer into one above it is an undefined reference.
int main() {
  return 0;
}
