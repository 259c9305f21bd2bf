import '../styles.css';
import { startPage } from './start';

startPage();
